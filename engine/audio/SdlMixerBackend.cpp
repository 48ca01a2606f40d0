#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/async/ThreadPool.h"
#include "engine/audio/detail/PcmTools.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// SDL_mixer keeps one device and one channel table per process.
std::atomic<bool> deviceInUse{false};

Mix_Chunk* MakeChunk(const AudioClip& clip) {
    const std::vector<std::uint8_t> wav = detail::EncodeWav(clip);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (rw == nullptr) return nullptr;
    return Mix_LoadWAV_RW(rw, 1);  // decodes and converts to the device format; keeps no pointer into `wav`
}

}  // namespace

struct SdlMixerBackend::Impl {
    struct Channel {
        PlaybackId id = 0;
        float volume = 0.0f;
        Mix_Chunk* owned = nullptr;  // a resampled chunk made for this one playback
    };
    struct Cached {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
        Mix_Chunk* chunk;
    };

    bool open = false;
    bool ownsDevice = false;
    int musicChannels = 0;
    std::vector<Channel> channels;
    float gains[2] = {1.0f, 1.0f};
    std::unordered_map<const AudioClip*, Cached> cache;
    PlaybackId nextId = 1;

    float& Gain(AudioGroup group) { return gains[group == AudioGroup::Music ? 1 : 0]; }
    AudioGroup GroupOf(int channel) const {
        return channel < musicChannels ? AudioGroup::Music : AudioGroup::Sound;
    }

    void ApplyVolume(int channel) {
        const float linear = std::clamp(channels[channel].volume * Gain(GroupOf(channel)), 0.0f, 1.0f);
        Mix_Volume(channel, static_cast<int>(std::lround(linear * MIX_MAX_VOLUME)));
    }

    void Release(int channel) {
        Channel& c = channels[channel];
        if (c.owned != nullptr) {
            Mix_HaltChannel(channel);
            Mix_FreeChunk(c.owned);
            c.owned = nullptr;
        }
        c.id = 0;
    }

    int Find(PlaybackId id) const {
        if (id == 0) return -1;
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (channels[i].id == id) return static_cast<int>(i);
        return -1;
    }

    // A free channel of the group, else the one that started longest ago (its sound is cut).
    int Pick(AudioGroup group) {
        const int first = group == AudioGroup::Music ? 0 : musicChannels;
        const int last = group == AudioGroup::Music ? musicChannels : static_cast<int>(channels.size());
        int oldest = -1;
        for (int ch = first; ch < last; ++ch) {
            if (Mix_Playing(ch) == 0) {
                Release(ch);  // frees a finished playback's resampled chunk
                return ch;
            }
            if (oldest < 0 || channels[ch].id < channels[oldest].id) oldest = ch;
        }
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            Release(oldest);
        }
        return oldest;
    }

    Mix_Chunk* Base(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = cache.find(clip.get()); it != cache.end()) return it->second.chunk;
        Mix_Chunk* chunk = MakeChunk(*clip);
        if (chunk != nullptr) cache.emplace(clip.get(), Cached{clip, chunk});
        return chunk;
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
    if (Mix_OpenAudio(desc.frequency, AUDIO_S16SYS, desc.outputChannels, desc.bufferFrames) != 0) {
        Log::WarningF("<color=yellow>Audio device could not be opened ({}); sounds are silent</color>",
                      Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    impl->musicChannels = std::max(desc.musicChannels, 1);
    const int total = impl->musicChannels + std::max(desc.soundChannels, 1);
    Mix_AllocateChannels(total);
    // Keeps Mix_PlayChannel(-1) from anyone else off the theme's channels.
    Mix_ReserveChannels(impl->musicChannels);
    impl->channels.resize(static_cast<std::size_t>(total));
    impl->open = true;
    int frequency = 0;
    int outputs = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &outputs);
    Log::InfoF("Audio device open: {} Hz, {} channels, driver {}", frequency, outputs,
               SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?");
}

SdlMixerBackend::~SdlMixerBackend() {
    if (impl->open) {
        Mix_HaltChannel(-1);
        for (std::size_t ch = 0; ch < impl->channels.size(); ++ch) impl->Release(static_cast<int>(ch));
        for (auto& [key, cached] : impl->cache) Mix_FreeChunk(cached.chunk);
        impl->cache.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (impl->ownsDevice) deviceInUse = false;
}

bool SdlMixerBackend::IsOpen() const {
    return impl->open;
}

PlaybackId SdlMixerBackend::Start(const PlaybackRequest& request) {
    if (!impl->open || !request.clip || request.clip->Frames() == 0) return 0;
    Mix_Chunk* base = impl->Base(request.clip);
    if (base == nullptr) {
        Log::ErrorF("<color=red>Audio clip '{}' could not be prepared: {}</color>", request.clip->Name(),
                    Mix_GetError());
        return 0;
    }
    // SDL_mixer plays chunks at the device rate only, so another pitch means a resampled copy for this
    // playback; it is freed when its channel is reused.
    Mix_Chunk* owned = nullptr;
    if (std::fabs(request.pitch - 1.0f) > 1e-3f) {
        owned = MakeChunk(detail::Resample(*request.clip, request.pitch));
        if (owned == nullptr) {
            Log::ErrorF("<color=red>Audio clip '{}' could not be resampled: {}</color>", request.clip->Name(),
                        Mix_GetError());
            return 0;
        }
    }
    const int channel = impl->Pick(request.group);
    if (channel < 0) {
        if (owned != nullptr) Mix_FreeChunk(owned);
        return 0;
    }
    Impl::Channel& c = impl->channels[channel];
    c.id = impl->nextId++;
    c.volume = request.volume;
    c.owned = owned;
    impl->ApplyVolume(channel);
    if (Mix_PlayChannel(channel, owned != nullptr ? owned : base, request.loop ? -1 : 0) < 0) {
        Log::ErrorF("<color=red>Audio clip '{}' could not be played: {}</color>", request.clip->Name(),
                    Mix_GetError());
        impl->Release(channel);
        return 0;
    }
    return c.id;
}

void SdlMixerBackend::Stop(PlaybackId id) {
    const int channel = impl->Find(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    impl->Release(channel);
}

void SdlMixerBackend::SetVolume(PlaybackId id, float volume) {
    const int channel = impl->Find(id);
    if (channel < 0) return;
    impl->channels[channel].volume = volume;
    impl->ApplyVolume(channel);
}

void SdlMixerBackend::SetGroupGain(AudioGroup group, float gain) {
    impl->Gain(group) = gain;
    if (!impl->open) return;
    for (std::size_t ch = 0; ch < impl->channels.size(); ++ch)
        if (impl->GroupOf(static_cast<int>(ch)) == group) impl->ApplyVolume(static_cast<int>(ch));
}

void SdlMixerBackend::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (!impl->open || !clip || clip->IsRendered()) return;
    // A play that comes first renders it itself, or waits for this render to finish.
    ThreadPool::Shared().Queue([clip] { clip->Render(); });
}

bool SdlMixerBackend::IsSounding(PlaybackId id) const {
    const int channel = impl->Find(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

int SdlMixerBackend::ChannelVolume(PlaybackId id) const {
    const int channel = impl->Find(id);
    if (channel < 0 || Mix_Playing(channel) == 0) return -1;
    return Mix_Volume(channel, -1);
}

std::string SdlMixerBackend::DriverName() const {
    if (!impl->open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

}  // namespace engine
