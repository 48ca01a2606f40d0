#pragma once
// The audio system: owns the mixer and the sound device, and keeps time for every voice so playing
// states, delays and ends follow the frame clock the same way with a real device and without one.
#include <cstddef>
#include <memory>
#include <vector>

#include "detail/IAudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioVoice;

/// Mixer, backend and the registry of live voices. Voices still alive when it is destroyed go quiet and
/// stay safe to use (they no longer advance). Main thread only; not copyable or movable.
class AudioSystem {
public:
    /// Takes the device; throws std::invalid_argument when `backend` is null.
    explicit AudioSystem(std::unique_ptr<IAudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The mixer whose "master", "music" and "sound" levels apply to every voice at once.
    AudioMixer& Mixer() { return mixer; }
    const AudioMixer& Mixer() const { return mixer; }
    /// The device the voices play on.
    IAudioBackend& Backend() { return *backend; }

    /// Advances every voice by `seconds` of unscaled time (sound plays on while the game is slowed);
    /// starts delayed playbacks that are due and ends finished ones. Once per frame.
    void Update(float seconds);

    /// Voices currently alive.
    std::size_t VoiceCount() const { return voices.size(); }
    /// Voices for which IsPlaying() is true.
    std::size_t PlayingCount() const;

private:
    friend class AudioVoice;
    void Register(AudioVoice* voice);
    void Unregister(AudioVoice* voice);
    void PushGroupGains();

    std::unique_ptr<IAudioBackend> backend;
    AudioMixer mixer;
    std::vector<AudioVoice*> voices;
};

}  // namespace engine
