// Scene-object tweens through the TweenService in headless frames: many objects shaking and moving at
// once, and the cost of starting and finishing short tweens (the destroyed-object watch included).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/TweenShortcuts.h"

namespace {

void BM_RunningShortcutTweensFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    auto service = engine::TweenService::Install(engine);
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    for (int i = 0; i < state.range(0); ++i) {
        auto object = engine::GameObject::Create("Box");
        engine::DOMove(object->GetTransform(), {1, 2, 3}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
        engine::DOShakeScale(object->GetTransform(), 0.5f, 1.0f).SetLoops(-1);
        objects.push_back(object);
    }
    for (auto _ : state) runner.Step();
    state.counters["tweens"] = static_cast<double>(service->Manager().ActiveCount());
}
BENCHMARK(BM_RunningShortcutTweensFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(1600)  // 16 times the first: how the per-frame cost (the watch's prune included) grows
    ->ArgName("objects")
    ->Unit(benchmark::kMicrosecond);

void BM_StartAndFinishPunches(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    auto service = engine::TweenService::Install(engine);
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    for (int i = 0; i < 50; ++i) objects.push_back(engine::GameObject::Create("Button"));
    for (auto _ : state) {
        for (auto& object : objects) engine::DOPunchScale(object->GetTransform(), {0.2f, 0.2f, 0.2f}, 0.05f);
        runner.RunFrames(4);  // long enough for every punch to finish
    }
    state.counters["watched"] = static_cast<double>(service->WatchedCount());
}
BENCHMARK(BM_StartAndFinishPunches)->Unit(benchmark::kMicrosecond);

}  // namespace
