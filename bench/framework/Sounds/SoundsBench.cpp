// The sound module's costs: starting a one-shot sound (a sound object made from its template, with its
// own voice) and a frame with many one-shots alive.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "framework/Sounds/SoundComponents.h"
#include "framework/Sounds/detail/ClipLibrary.h"
#include "framework/Sounds/detail/SoundsView.h"

namespace {

struct World {
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    std::shared_ptr<engine::AudioSystem> audio =
        std::make_shared<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>());
    std::shared_ptr<engine::Resources> resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::Instantiator> instantiator;
    engine::di::Container container;
    engine::Subscription frames;
    corvela::SoundsView* view = nullptr;

    World() {
        corvela::RegisterSoundComponents(registry);
        instantiator = std::make_shared<engine::Instantiator>(*resources, registry);
        container.BindInstance(audio);
        container.BindInstance(instantiator);
        frames = engine.GetLoop().Add(engine::LoopPhase::Input,
                                      [this] { audio->Update(engine.GetTime().UnscaledDeltaTime()); });
        auto object = instantiator->Instantiate("Sounds");
        view = object->GetComponent<corvela::SoundsView>();
        container.Inject(*view);
    }
};

void BM_PlayOneShot(benchmark::State& state) {
    World world;
    auto clip = corvela::detail::ClipByName("pop");
    int played = 0;
    for (auto _ : state) {
        auto& sound = world.view->Play(clip, 1.0f, 1.0f, 0.0f, -1.0f);
        benchmark::DoNotOptimize(&sound);
        // Clear the finished ones now and then so the tree stays the size a game sees.
        if (++played % 64 == 0) {
            state.PauseTiming();
            world.runner.RunFrames(60);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayOneShot);

// One frame with `state.range(0)` one-shot sounds alive (each counts down and polls its voice).
void BM_FrameWithLiveSounds(benchmark::State& state) {
    World world;
    auto clip = corvela::detail::ClipByName("theme");
    // Frames of a microsecond keep every sound alive through millions of measured frames.
    world.runner.SetFrameSeconds(1e-6);
    for (int i = 0; i < state.range(0); ++i) world.view->Play(clip, 1.0f, 1.0f, 0.0f, -1.0f);
    for (auto _ : state) world.runner.Step();
    if (world.view->GetTransform().ChildCount() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("sounds ended early");
    state.counters["voices"] = static_cast<double>(world.audio->VoiceCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithLiveSounds)->Arg(1)->Arg(16)->Arg(64);

}  // namespace
