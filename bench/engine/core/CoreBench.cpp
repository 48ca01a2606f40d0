// Frame-loop costs: empty headless frames, a frame of component updates, routines, template instantiation.
#include <benchmark/benchmark.h>

#include "engine/resources/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Routine.h"
#include "engine/resources/Instantiator.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
};

// 10,000 frames of an engine with nothing in it (goal: under 100 ms for all of them).
void BM_HeadlessEmptyFrames10000(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    for (auto _ : state) {
        runner.RunFrames(10000);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_HeadlessEmptyFrames10000)->Unit(benchmark::kMillisecond);

// One frame with N components updating (N objects with one component each).
void BM_FrameWithComponentUpdates(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        objects.push_back(engine::GameObject::Create("Spinner"));
        objects.back()->AddComponent<Spinner>();
    }
    runner.Step();  // Start everything
    for (auto _ : state) {
        runner.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponentUpdates)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame with N routines each waiting for the next frame.
void BM_FrameWithRoutines(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    auto host = engine::GameObject::Create("Host");
    auto& spinner = host->AddComponent<Spinner>();
    auto forever = []() -> engine::Routine {
        while (true) co_await engine::NextFrame{};
    };
    for (int64_t i = 0; i < state.range(0); ++i) spinner.StartRoutine(forever());
    for (auto _ : state) {
        runner.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Instantiating and destroying a 21-object template with a component per object.
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine engine;
    engine::Resources resources;
    engine::ComponentRegistry registry;
    registry.Register<Spinner>("Spinner").Field("angle", &Spinner::angle);
    engine::Instantiator instantiator(resources, registry);
    nlohmann::ordered_json node = {{"name", "Root"}, {"children", nlohmann::ordered_json::array()}};
    for (int i = 0; i < 20; ++i) {
        node["children"].push_back({{"name", "Child" + std::to_string(i)},
                                    {"transform", {{"position", {i, 0, 0}}}},
                                    {"components", {{{"type", "Spinner"}, {"angle", i}}}}});
    }
    for (auto _ : state) {
        auto root = instantiator.InstantiateJson(node);
        engine::Object::DestroyImmediate(*root);
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
