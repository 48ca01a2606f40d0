#pragma once
// The real sound device: SDL2's audio device fed by our own channel mixer (ChannelMix), which plays the
// clips' float samples at their own rate and pitch. The "music" group gets its own channels so effects
// never cut the theme, and each channel's volume is the playback's volume times its group's gain. Without
// an audio device (or with SDL_AUDIODRIVER naming a driver that is missing) it logs one warning and plays
// silently.
#include <memory>
#include <string>

#include "IAudioBackend.h"

namespace engine {

/// Device settings of the SDL mixer backend.
struct SdlMixerBackendDesc {
    int frequency = 44100;    ///< requested output rate, Hz
    int outputChannels = 2;   ///< 1 mono, 2 stereo
    int bufferFrames = 1024;  ///< device buffer; smaller is lower latency but more wake-ups
    int musicChannels = 2;    ///< mixer channels kept for the "music" group
    int soundChannels = 30;   ///< mixer channels for the "sound" group; the oldest is reused when all sound
};

/// IAudioBackend on SDL2 audio. Opens the device in the constructor and closes it in the destructor.
/// One per process at a time (a second would play every sound twice); a second one stays closed.
/// Main thread only (the device's own thread only mixes).
class SdlMixerBackend final : public IAudioBackend {
public:
    explicit SdlMixerBackend(const SdlMixerBackendDesc& desc = {});
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool IsOpen() const override;
    PlaybackId Start(const PlaybackRequest& request) override;
    void Stop(PlaybackId id) override;
    void SetVolume(PlaybackId id, float volume) override;
    void SetGroupGain(AudioGroup group, float gain) override;
    /// Renders a clip not rendered yet on a worker of the shared thread pool.
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override;

    /// True while the device is still playing `id`.
    bool IsSounding(PlaybackId id) const;
    /// The mixer volume (0 to 128) of the channel playing `id`, or −1 when it is not playing.
    int ChannelVolume(PlaybackId id) const;
    /// The SDL audio driver in use ("pulseaudio", "dummy", ...); empty when closed.
    std::string DriverName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
