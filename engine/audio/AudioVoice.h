#pragma once
// A sound source: a clip with volume, pitch, loop and start delay, played on a mixer group, plus
// fire-and-forget one-shots layered over it. Its playing state advances with AudioSystem::Update, so
// IsPlaying() turns false once the clip's length has passed whatever the device does.
#include <cstddef>
#include <memory>
#include <vector>

#include "detail/AudioGroup.h"
#include "detail/IAudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

/// One source of sound registered with an AudioSystem for its whole life. Main thread only; not
/// copyable or movable. Settings changed while playing apply to the next Play(), except the volume,
/// which applies at once.
class AudioVoice {
public:
    /// Lowest and highest pitch accepted; playing backwards is not supported.
    static constexpr float MinPitch = 0.1f;
    static constexpr float MaxPitch = 3.0f;

    /// Registers with `system`; keeps a reference until either of them goes away.
    explicit AudioVoice(AudioSystem& system);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// The clip Play() starts; may be null (then Play() does nothing).
    void SetClip(std::shared_ptr<const AudioClip> value) { clip = std::move(value); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    /// The mixer group it plays through ("sound" by default).
    void SetGroup(AudioGroup value) { group = value; }
    AudioGroup Group() const { return group; }
    /// Linear volume, kept within [0, 1] (NaN becomes 0).
    void SetVolume(float value);
    float Volume() const { return volume; }
    /// Playback speed and tone, kept within [MinPitch, MaxPitch]; a clip lasts Length() / pitch seconds.
    void SetPitch(float value);
    float Pitch() const { return pitch; }
    /// Whether Play() repeats the clip until Stop().
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }
    /// Seconds Play() waits before the clip starts (negative and NaN become 0). The voice counts as
    /// playing while it waits.
    void SetDelay(float seconds);
    float Delay() const { return delay; }

    /// Starts the clip after Delay() seconds, restarting it when it already plays; one-shots go on.
    /// Logs a warning and does nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot at once, including one still waiting for its delay.
    void Stop();
    /// True while the clip or a one-shot is waiting or sounding.
    bool IsPlaying() const;
    /// Plays `oneShot` once at Volume() × `volumeScale` (scale kept within [0, 1]) and the current pitch,
    /// without interrupting the clip. A null clip is ignored.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    /// Seconds into the clip (in clip time, so pitch 2 moves twice as fast); 0 when it is not playing.
    float Time() const;
    /// Linear gain the clip is heard at: Volume() times its group's gain (master included).
    float EffectiveGain() const;

private:
    friend class AudioSystem;
    struct Playback {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        float wait = 0.0f;      // seconds left before it starts
        float position = 0.0f;  // seconds into the clip
        PlaybackId id = 0;      // backend playback, 0 while waiting or when the device refused it
        bool finished = false;
    };

    void Begin(Playback& playback);
    void End(Playback& playback);
    void Advance(float seconds);
    void AdvancePlayback(Playback& playback, float seconds);
    void Detach();

    AudioSystem* system;
    std::shared_ptr<const AudioClip> clip;
    AudioGroup group = AudioGroup::Sound;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float delay = 0.0f;
    Playback main;
    bool mainActive = false;
    std::vector<Playback> oneShots;
};

}  // namespace engine
