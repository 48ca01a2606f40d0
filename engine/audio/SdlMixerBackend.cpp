#include "engine/audio/detail/SdlMixerBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/async/ThreadPool.h"
#include "engine/audio/detail/ChannelMix.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// One device per process: a second backend would play the game's sounds twice.
std::atomic<bool> deviceInUse{false};

// What the device reports as a channel's volume: the mixer scale of 0 to 128.
constexpr float FullVolume = 128.0f;

}  // namespace

struct SdlMixerBackend::Impl {
    struct Channel {
        PlaybackId id = 0;
        float volume = 0.0f;
        std::shared_ptr<const AudioClip> clip;  // keeps the samples the device thread reads alive
    };

    bool open = false;
    bool ownsDevice = false;
    bool subsystem = false;
    SDL_AudioDeviceID device = 0;
    int frequency = 0;
    int outputChannels = 0;
    int musicChannels = 0;
    std::vector<Channel> channels;
    // The device thread's view, guarded by the device lock (SDL holds it around every callback).
    std::vector<detail::MixChannel> mix;
    float gains[2] = {1.0f, 1.0f};
    PlaybackId nextId = 1;

    class Locked {
    public:
        explicit Locked(SDL_AudioDeviceID device) : device(device) { SDL_LockAudioDevice(device); }
        ~Locked() { SDL_UnlockAudioDevice(device); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        SDL_AudioDeviceID device;
    };

    static void Fill(void* self, Uint8* stream, int bytes) {
        auto& impl = *static_cast<Impl*>(self);
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
        detail::MixInto({reinterpret_cast<float*>(stream), count}, impl.outputChannels, impl.mix);
    }

    float& Gain(AudioGroup group) { return gains[group == AudioGroup::Music ? 1 : 0]; }
    AudioGroup GroupOf(int channel) const {
        return channel < musicChannels ? AudioGroup::Music : AudioGroup::Sound;
    }

    // Callers hold the device lock.
    void ApplyVolume(int channel) {
        mix[channel].gain = std::clamp(channels[channel].volume * Gain(GroupOf(channel)), 0.0f, 1.0f);
    }

    void Release(int channel) {
        mix[channel].playing = false;
        channels[channel].clip.reset();
        channels[channel].id = 0;
    }

    int Find(PlaybackId id) const {
        if (id == 0) return -1;
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (channels[i].id == id) return static_cast<int>(i);
        return -1;
    }

    // A free channel of the group, else the one that started longest ago (its sound is cut). Locked.
    int Pick(AudioGroup group) {
        const int first = group == AudioGroup::Music ? 0 : musicChannels;
        const int last = group == AudioGroup::Music ? musicChannels : static_cast<int>(channels.size());
        int oldest = -1;
        for (int ch = first; ch < last; ++ch) {
            if (!mix[ch].playing) {
                Release(ch);
                return ch;
            }
            if (oldest < 0 || channels[ch].id < channels[oldest].id) oldest = ch;
        }
        if (oldest >= 0) Release(oldest);
        return oldest;
    }
};

SdlMixerBackend::SdlMixerBackend(const SdlMixerBackendDesc& desc) : impl(std::make_unique<Impl>()) {
    if (deviceInUse.exchange(true)) {
        Log::Warning(
            "<color=yellow>Audio device is already open in this process; this backend stays silent</color>");
        return;
    }
    impl->ownsDevice = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::WarningF("<color=yellow>No audio device ({}); sounds are silent</color>", SDL_GetError());
        return;
    }
    impl->subsystem = true;
    impl->musicChannels = std::max(desc.musicChannels, 1);
    const int total = impl->musicChannels + std::max(desc.soundChannels, 1);
    impl->channels.resize(static_cast<std::size_t>(total));
    impl->mix.resize(static_cast<std::size_t>(total));

    SDL_AudioSpec wanted{};
    wanted.freq = desc.frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(std::clamp(desc.outputChannels, 1, 2));
    wanted.samples = static_cast<Uint16>(std::clamp(desc.bufferFrames, 64, 8192));
    wanted.callback = &Impl::Fill;
    wanted.userdata = impl.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our float frames to whatever the hardware takes.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (impl->device == 0) {
        // The subsystem stays up until the destructor: shutting it down joins ALSA's device-watching
        // thread, which sleeps in steps of 100 ms, and that wait would fall into the start-up.
        Log::WarningF("<color=yellow>Audio device could not be opened ({}); sounds are silent</color>",
                      SDL_GetError());
        return;
    }
    impl->frequency = obtained.freq;
    impl->outputChannels = obtained.channels;
    impl->open = true;
    SDL_PauseAudioDevice(impl->device, 0);
    Log::InfoF("Audio device open: {} Hz, {} channels, driver {}", impl->frequency, impl->outputChannels,
               SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?");
}

SdlMixerBackend::~SdlMixerBackend() {
    // Waits for a running callback, so no channel is read after this.
    if (impl->open) SDL_CloseAudioDevice(impl->device);
    if (impl->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (impl->ownsDevice) deviceInUse = false;
}

bool SdlMixerBackend::IsOpen() const {
    return impl->open;
}

PlaybackId SdlMixerBackend::Start(const PlaybackRequest& request) {
    if (!impl->open || !request.clip || request.clip->Frames() == 0) return 0;
    // Rendered here, on the main thread, if no worker got to it first: the device thread never waits.
    const std::span<const float> samples = request.clip->Samples();
    detail::MixChannel playback;
    playback.samples = samples.data();
    playback.frames = request.clip->Frames();
    playback.channels = request.clip->Channels();
    // The clip's own rate and the pitch are both a matter of how fast the device steps through it.
    playback.step = static_cast<double>(request.clip->SampleRate()) / impl->frequency *
                    std::clamp(static_cast<double>(request.pitch), 0.01, 100.0);
    playback.loop = request.loop;
    playback.playing = true;

    const Impl::Locked lock(impl->device);
    const int channel = impl->Pick(request.group);
    if (channel < 0) return 0;
    Impl::Channel& c = impl->channels[channel];
    c.id = impl->nextId++;
    c.volume = request.volume;
    c.clip = request.clip;
    impl->mix[channel] = playback;
    impl->ApplyVolume(channel);
    return c.id;
}

void SdlMixerBackend::Stop(PlaybackId id) {
    if (!impl->open) return;
    const Impl::Locked lock(impl->device);
    const int channel = impl->Find(id);
    if (channel >= 0) impl->Release(channel);
}

void SdlMixerBackend::SetVolume(PlaybackId id, float volume) {
    if (!impl->open) return;
    const Impl::Locked lock(impl->device);
    const int channel = impl->Find(id);
    if (channel < 0) return;
    impl->channels[channel].volume = volume;
    impl->ApplyVolume(channel);
}

void SdlMixerBackend::SetGroupGain(AudioGroup group, float gain) {
    impl->Gain(group) = gain;
    if (!impl->open) return;
    const Impl::Locked lock(impl->device);
    for (std::size_t ch = 0; ch < impl->channels.size(); ++ch)
        if (impl->GroupOf(static_cast<int>(ch)) == group) impl->ApplyVolume(static_cast<int>(ch));
}

void SdlMixerBackend::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (!impl->open || !clip || clip->IsRendered()) return;
    // A play that comes first renders it itself, or waits for this render to finish.
    ThreadPool::Shared().Queue([clip] { clip->Render(); });
}

bool SdlMixerBackend::IsSounding(PlaybackId id) const {
    if (!impl->open) return false;
    const Impl::Locked lock(impl->device);
    const int channel = impl->Find(id);
    return channel >= 0 && impl->mix[channel].playing;
}

int SdlMixerBackend::ChannelVolume(PlaybackId id) const {
    if (!impl->open) return -1;
    const Impl::Locked lock(impl->device);
    const int channel = impl->Find(id);
    if (channel < 0 || !impl->mix[channel].playing) return -1;
    return static_cast<int>(std::lround(impl->mix[channel].gain * FullVolume));
}

std::string SdlMixerBackend::DriverName() const {
    if (!impl->open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

}  // namespace engine
