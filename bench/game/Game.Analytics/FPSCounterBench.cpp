// The frame counter's per-frame cost, and proof that its per-frame work allocates nothing: every heap
// allocation of the process is counted while frames are recorded (a window's analysis included, since the
// benchmark runs many windows of 1200 frames).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/Game.Analytics/FPSCounter.h"

namespace {
std::atomic<std::size_t> allocations{0};
}

// The replacements pair malloc with free; GCC cannot see that new and delete are both replaced here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

void BM_FPSCounterFrame(benchmark::State& state) {
    engine::Engine engine;
    auto bus = std::make_shared<engine::SignalBus>();
    bus->DeclareSignal<game::FPSAnalyzed>();
    float sink = 0;
    auto subscription = bus->SubscribeScoped<game::FPSAnalyzed>(
        [&sink](const game::FPSAnalyzed& s) { sink += s.AvgFrameLenght; });
    engine::di::Container container;
    container.BindInstance(bus);
    auto object = engine::GameObject::Create("FPSCounter");
    object->SetActive(false);
    auto& counter = object->AddComponent<game::FPSCounter>();
    container.Inject(counter);
    object->SetActive(true);

    float duration = 1.0f / 60.0f;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        counter.RecordFrame(duration);
        duration = duration > 0.03f ? 1.0f / 60.0f : duration * 1.001f;
    }
    const std::size_t allocated = allocations.load() - before;
    benchmark::DoNotOptimize(sink);
    state.counters["allocations"] = static_cast<double>(allocated);
    state.counters["windows"] = static_cast<double>(state.iterations() / 1200);
    if (allocated != 0) state.SkipWithError("the frame counter allocated while recording frames");
}
BENCHMARK(BM_FPSCounterFrame);

}  // namespace
