#pragma once
// The headless sound device: plays nothing and records every request, so tests and headless runs can
// check what would have been heard.
#include <optional>
#include <string>
#include <vector>

#include "detail/IAudioBackend.h"

namespace engine {

/// Records plays, stops, volumes and group gains instead of making sound. Main thread only.
class NullAudioBackend final : public IAudioBackend {
public:
    /// One Start() as it was asked for.
    struct Play {
        PlaybackId id;
        std::string clip;  ///< the clip's name
        AudioGroup group;
        float volume;  ///< latest volume, updated by SetVolume
        float pitch;
        bool loop;
        bool stopped;  ///< Stop() was called for it
    };

    bool IsOpen() const override { return true; }
    PlaybackId Start(const PlaybackRequest& request) override;
    void Stop(PlaybackId id) override;
    void SetVolume(PlaybackId id, float volume) override;
    void SetGroupGain(AudioGroup group, float gain) override;

    /// Every playback started so far, in order.
    const std::vector<Play>& Plays() const { return plays; }
    /// Names of the clips started so far, in order.
    std::vector<std::string> PlayedClips() const;
    /// The playback with `id`, if it was started.
    std::optional<Play> Find(PlaybackId id) const;
    /// Latest gain given for a group (1 until set).
    float GroupGain(AudioGroup group) const;
    /// Forgets recorded plays (ids keep counting up).
    void Clear() { plays.clear(); }

private:
    Play* Lookup(PlaybackId id);

    std::vector<Play> plays;
    PlaybackId nextId = 1;
    float soundGain = 1.0f;
    float musicGain = 1.0f;
};

}  // namespace engine
