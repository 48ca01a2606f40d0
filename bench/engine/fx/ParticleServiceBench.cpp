// A level's effects in one headless frame: the sleepers' SleepingZ and a few hit bursts, followed and
// simulated by the ParticleService, then collected for the renderer as it would each frame. 160 and 640
// sleepers are 16 times the 10 and 40 cases: the cost should grow with the load, not faster.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/fx/detail/ParticlePresets.h"

namespace {

void BM_LevelEffectsFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    auto service = engine::ParticleService::Install(engine);
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    for (int i = 0; i < state.range(0); ++i) {
        auto sleeper = engine::GameObject::Create("Sleeper");
        sleeper->GetTransform().SetWorldPosition(
            {static_cast<float>(i % 8), 1.6f, static_cast<float>(i / 8)});
        auto& z =
            sleeper->AddComponent<engine::ParticleSystemComponent>(engine::ParticlePresets::SleepingZ());
        z.System().Emit(4);
        if (i % 10 == 0) {
            sleeper->AddComponent<engine::ParticleSystemComponent>(engine::ParticlePresets::HitStars());
        }
        objects.push_back(sleeper);
    }
    runner.RunFrames(30);
    std::vector<engine::Particle> particles;
    for (auto _ : state) {
        runner.Step();
        particles.clear();
        service->CollectParticles(particles);
        benchmark::DoNotOptimize(particles.data());
    }
    state.counters["effects"] = static_cast<double>(service->ComponentCount());
    state.counters["particles"] = static_cast<double>(particles.size());
}
BENCHMARK(BM_LevelEffectsFrame)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Arg(640)
    ->ArgName("sleepers")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
