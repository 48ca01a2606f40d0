#pragma once
// The sound service: the music and sound switches, the theme, one-shot sounds and muting around
// advertisements.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace corvela {

/// Music, sound effects and their switches. Main thread only.
class ISounds {
public:
    virtual ~ISounds() = default;

    /// The persisted sound-effects switch. Throws std::logic_error before ApplySettings.
    virtual bool SoundsEnabled() const = 0;
    virtual void SetSoundsEnabled(bool enabled) = 0;
    /// The persisted music switch. Throws std::logic_error before ApplySettings.
    virtual bool MusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool enabled) = 0;

    /// Starts `clip` looping as the theme at `volume` (0 to 1), replacing any theme playing.
    virtual void PlayTheme(std::shared_ptr<const engine::AudioClip> clip, float volume) = 0;
    /// Plays `clip` once at `volume` and `pitch` after `delay` seconds, cut off after `duration` seconds
    /// (negative: the whole clip). Does nothing without a clip, while sounds are off or while muted.
    virtual void PlaySound(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch,
                           float delay, float duration) = 0;

    /// Silences music and sounds until Unmute(), leaving the player's switches as they are.
    virtual void Mute() = 0;
    /// Gives music and sounds back the levels their switches ask for.
    virtual void Unmute() = 0;
    /// True between Mute() and Unmute().
    virtual bool IsMuted() const = 0;

    /// Sets up the two persisted switches with these defaults (used when the preferences have none).
    virtual void ApplySettings(bool music, bool sound) = 0;
};

}  // namespace corvela
