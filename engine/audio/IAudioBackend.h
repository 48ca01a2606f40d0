#pragma once
// What the audio system needs from a sound device: start a clip on a group, stop it, change its volume,
// set a group's level. Timing (delays, lengths, loops ending) stays in the audio system, so a backend
// that plays nothing behaves the same to callers as one that does.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"

namespace engine {

/// Identifies one started playback; 0 means "nothing is playing".
using PlaybackId = std::uint64_t;

/// One clip to start now.
struct PlaybackRequest {
    std::shared_ptr<const AudioClip> clip;  ///< never null; the backend may keep it alive while it plays
    AudioGroup group = AudioGroup::Sound;
    float volume = 1.0f;  ///< linear [0, 1], before the group's gain
    float pitch = 1.0f;   ///< playback speed factor (also shifts the tone)
    bool loop = false;    ///< repeats until stopped
};

/// A sound device behind the audio system. Main thread only.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    /// True when sound actually reaches a device (or a recorder); false after a failed open.
    virtual bool IsOpen() const = 0;
    /// Starts a playback; returns its id, or 0 when it could not start (closed device, clip too large).
    virtual PlaybackId Start(const PlaybackRequest& request) = 0;
    /// Stops a playback early; ids that ended or never existed are ignored.
    virtual void Stop(PlaybackId id) = 0;
    /// Changes the volume (linear [0, 1]) of a running playback; unknown ids are ignored.
    virtual void SetVolume(PlaybackId id, float volume) = 0;
    /// Sets a group's linear gain (master included); applies to running and later playbacks.
    virtual void SetGroupGain(AudioGroup group, float gain) = 0;
    /// `clip` may be played later: a device may render its samples ahead, off the main thread. Backends
    /// that never look at samples do nothing, so a silent run never renders a clip.
    virtual void Prepare(const std::shared_ptr<const AudioClip>& clip) { (void)clip; }
};

}  // namespace engine
