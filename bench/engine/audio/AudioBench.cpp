// Costs the game pays on the main thread for sound: rendering the clips at first use, the per-frame
// advance of the voices, and starting playbacks on the SDL device (pitched ones are resampled).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/audio/detail/SdlMixerBackend.h"
#include "engine/base/Log.h"

namespace {

void BM_SynthesizeAllClips(benchmark::State& state) {
    for (auto _ : state) {
        engine::Synth synth;
        for (const std::string& name : engine::Synth::Names()) benchmark::DoNotOptimize(synth.Get(name));
    }
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state) {
    const std::string& name = engine::Synth::Names()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Synth::Generate(name));
}
BENCHMARK(BM_SynthesizeClip)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// One frame at 60 fps with `voices` voices: a looping theme voice, the rest replaying effects as they end,
// and two one-shots started every frame.
void BM_AdvanceVoices(benchmark::State& state) {
    engine::Synth synth;
    engine::AudioSystem system(std::make_unique<engine::NullAudioBackend>());
    auto* backend = static_cast<engine::NullAudioBackend*>(&system.Backend());
    std::vector<std::unique_ptr<engine::AudioVoice>> voices;
    for (int i = 0; i < state.range(0); ++i) {
        auto voice = std::make_unique<engine::AudioVoice>(system);
        const std::string& name =
            engine::Synth::Names()[static_cast<std::size_t>(i) % engine::Synth::Names().size()];
        voice->SetClip(synth.Get(name));
        voice->SetLoop(name == "theme");
        voice->SetPitch(0.9f + 0.01f * static_cast<float>(i % 20));
        voice->Play();
        voices.push_back(std::move(voice));
    }
    const auto tap = synth.Get("tap");
    int frame = 0;
    for (auto _ : state) {
        voices[static_cast<std::size_t>(frame) % voices.size()]->PlayOneShot(tap, 0.5f);
        voices[static_cast<std::size_t>(frame + 7) % voices.size()]->PlayOneShot(tap, 0.5f);
        system.Update(1.0f / 60.0f);
        for (auto& voice : voices)
            if (!voice->IsPlaying()) voice->Play();
        if (++frame % 600 == 0) backend->Clear();  // keeps the recorder from growing without bound
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceVoices)->Arg(8)->Arg(32)->Arg(128);

// Starting a playback on the SDL device (dummy driver): pitch 1 uses the cached chunk, other pitches
// resample and convert the clip for that one playback.
void BM_SdlStart(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetConsole(false);
    engine::Synth synth;
    engine::SdlMixerBackend backend;
    if (!backend.IsOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    const float pitch = state.range(0) == 0 ? 1.0f : 1.23f;
    state.SetLabel(state.range(0) == 0 ? "pitch 1 (cached)" : "pitch 1.23 (resampled)");
    const auto clip = synth.Get("pop");
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.Start({clip, engine::AudioGroup::Sound, 1.0f, pitch, false}));
}
BENCHMARK(BM_SdlStart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
