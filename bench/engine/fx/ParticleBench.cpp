// One Simulate step over 2,000 live particles with curves, gravity and drag. Budget: 0.2 ms.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/fx/detail/ParticlePresets.h"
#include "engine/fx/detail/ParticleSystem.h"

namespace {

void BM_TwoThousandParticles(benchmark::State& state) {
    engine::ParticleSystemDesc desc = engine::ParticlePresets::LevelConfetti();
    // Drops the preset's child effects, so that only this one system is simulated and counted.
    desc.children.clear();
    desc.looping = true;
    // The cap has to be no lower than the burst emitted below, or the run would not reach its
    // 2,000 particles.
    desc.maxParticles = 2000;
    // At 1/60 s per step, a lifetime of a million seconds takes 60 million steps to run out.
    desc.startLifetime = {1.0e6f, 1.0e6f};  // nobody dies: the count stays at 2,000
    desc.sizeOverLife = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.2f}};
    desc.colourOverLife = {{0.0f, {1, 1, 1}}, {1.0f, {0.6f, 0.6f, 0.7f}}};
    // Argument 1 simulates in world space and 0 in local space.
    desc.worldSpace = static_cast<bool>(state.range(0));
    engine::ParticleSystem system(desc);
    system.SetTransform({0, 2, 0}, glm::angleAxis(0.2f, glm::vec3(0, 1, 0)));
    system.Play();
    system.Emit(2000);
    constexpr float kFrame = 1.0f / 60.0f;
    for (auto _ : state) {
        system.Simulate(kFrame);
        benchmark::DoNotOptimize(system.Particles().data());
    }
    // Reported so that a reader can check the population really stayed at the intended size.
    state.counters["particles"] = static_cast<double>(system.Particles().size());
}
BENCHMARK(BM_TwoThousandParticles)->Arg(1)->Arg(0)->ArgName("worldSpace")->Unit(benchmark::kMicrosecond);

}  // namespace
