#pragma once
// A scene component that plays a clip on its object: a synthesized clip by name (or any AudioClip) on
// the "sound" or "music" group, with volume, pitch, loop, a start delay and play-on-awake, over an
// AudioVoice of its engine's AudioService. It stops when it is disabled, its object is deactivated or
// destroyed. Without an AudioService on the engine it plays nothing and says so once in the log.
#include <memory>
#include <string>
#include <string_view>

#include "AudioGroup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

/// A sound source on a GameObject. Settings apply to the next Play(), except the volume, which applies at
/// once. Main thread only.
class AudioSource : public Component {
public:
    /// A source with no clip, on the "sound" group, at volume and pitch 1.
    AudioSource() = default;
    /// Stops whatever it plays.
    ~AudioSource() override;

    /// The synthesized clip called `name` ("pop", "theme" ...; see Synth::Names()); "" leaves no clip.
    /// Throws std::invalid_argument for a name Synth does not know.
    void SetClip(std::string_view name);
    /// Any clip (null leaves no clip); shared, not copied.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// Name of the clip set ("" when none).
    const std::string& ClipName() const { return clipName; }
    /// The clip set, rendered through the engine's AudioService for a synthesized name; null when none is
    /// set or no service exists.
    std::shared_ptr<const AudioClip> Clip();

    /// The mixer group it plays through (Sound by default).
    void SetGroup(AudioGroup value) { group = value; }
    AudioGroup Group() const { return group; }
    /// Linear volume 0..1 (values outside are clamped, NaN becomes 0); applies to a playing clip at once.
    void SetVolume(float value);
    float Volume() const { return volume; }
    /// Speed and tone, within [AudioVoice::MinPitch, AudioVoice::MaxPitch].
    void SetPitch(float value);
    float Pitch() const { return pitch; }
    /// Whether the clip repeats until Stop().
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }
    /// Whether it starts playing each time it becomes enabled on an active object (false by default).
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    bool PlayOnAwake() const { return playOnAwake; }
    /// Seconds of unscaled time Play() waits before the clip sounds (negative and NaN become 0).
    void SetDelay(float seconds);
    float Delay() const { return delay; }

    /// Starts the clip after Delay() seconds, restarting it if it plays. Logs a warning and does nothing
    /// when no clip is set, the component is not active and enabled, or no AudioService exists.
    void Play();
    /// Play() with a start delay of `seconds` for this one playback.
    void PlayDelayed(float seconds);
    /// Stops the clip and every one-shot at once.
    void Stop();
    /// True while the clip or a one-shot is waiting or sounding; false once the clip's length has passed.
    bool IsPlaying() const;
    /// Plays the synthesized clip `name` once at Volume() × `volumeScale`, over whatever plays. Throws
    /// std::invalid_argument for an unknown name.
    void PlayOneShot(std::string_view name, float volumeScale = 1.0f);
    /// Plays `clip` once at Volume() × `volumeScale`; a null clip is ignored.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    /// Seconds into the clip (clip time); 0 when it is not playing.
    float Time() const;
    /// Linear gain the clip is heard at: volume times its group's mixer gain; 0 without a service.
    float EffectiveGain() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The voice on the current AudioService, made (again) when the service it was made on is gone.
    AudioVoice* Voice();
    bool HasLiveVoice() const;
    void Start(float startDelay);

    std::string clipName;
    std::shared_ptr<const AudioClip> clip;  // set directly, or rendered from clipName
    AudioGroup group = AudioGroup::Sound;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float delay = 0.0f;
    std::unique_ptr<AudioVoice> voice;
    std::weak_ptr<const void> voiceService;  // lifetime of the service the voice was made on
    bool warnedNoService = false;
};

}  // namespace engine
