// Container and signal-bus overheads, each next to the hand-written code it replaces.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"

namespace {

struct DepA {
    int a = 1;
};
struct DepB {
    int b = 2;
};
struct DepC {
    int c = 3;
};
struct Target {
    // Names the members the container fills when it creates a Target. They are the same three that
    // DirectConstructionWithThreeDependencies assigns by hand; a new dependency has to be added in
    // both places to keep the pair comparable.
    static auto Inject() { return engine::di::Members(&Target::a, &Target::b, &Target::c); }
    std::shared_ptr<DepA> a;
    std::shared_ptr<DepB> b;
    std::shared_ptr<DepC> c;
};
struct Tick {
    int value = 0;
};

// With a single binding there is one shared DepA, so over many iterations the time is that of
// finding the binding and handing out the pointer, not of constructing the object.
void ResolveSingle(benchmark::State& state) {
    engine::di::Container c;
    c.Bind<DepA>().AsSingle();
    for (auto _ : state) benchmark::DoNotOptimize(c.Resolve<DepA>());
}
BENCHMARK(ResolveSingle);

// Baseline for ResolveSingle: one shared_ptr copy, with its reference count raised here and
// lowered again at the end of each pass.
void DirectSharedCopy(benchmark::State& state) {
    auto a = std::make_shared<DepA>();
    for (auto _ : state) {
        auto copy = a;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(DirectSharedCopy);

void CreatePerRequestWithThreeDependencies(benchmark::State& state) {
    engine::di::Container c;
    c.Bind<DepA>().AsSingle();
    c.Bind<DepB>().AsSingle();
    c.Bind<DepC>().AsSingle();
    // Transient means a new Target for each Resolve, while its dependencies are singles and get
    // reused. An iteration thus pays for one object and three injected pointers.
    c.Bind<Target>().AsTransient();
    for (auto _ : state) benchmark::DoNotOptimize(c.Resolve<Target>());
}
BENCHMARK(CreatePerRequestWithThreeDependencies);

// Baseline for the transient case. The dependencies are made before the loop, as the container's
// singles are shared between requests, leaving one allocation and three pointer copies to time.
void DirectConstructionWithThreeDependencies(benchmark::State& state) {
    auto a = std::make_shared<DepA>();
    auto b = std::make_shared<DepB>();
    auto cc = std::make_shared<DepC>();
    for (auto _ : state) {
        auto t = std::make_shared<Target>();
        t->a = a;
        t->b = b;
        t->c = cc;
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(DirectConstructionWithThreeDependencies);

void FireSignalToTenSubscribers(benchmark::State& state) {
    engine::SignalBus bus;
    // The signal type is declared on the bus before anything subscribes to it or fires it.
    bus.DeclareSignal<Tick>();
    int sum = 0;
    for (int i = 0; i < 10; ++i) bus.Subscribe<Tick>([&sum](const Tick& t) { sum += t.value; });
    for (auto _ : state) {
        bus.Fire(Tick{1});
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(FireSignalToTenSubscribers);

// Baseline for the bus: ten handlers with the same body, called straight from a vector. Both loops
// build a Tick with value 1 and add 10 to the sum per iteration.
void StdFunctionLoopOfTen(benchmark::State& state) {
    std::vector<std::function<void(const Tick&)>> handlers;
    int sum = 0;
    for (int i = 0; i < 10; ++i) handlers.emplace_back([&sum](const Tick& t) { sum += t.value; });
    for (auto _ : state) {
        Tick t{1};
        for (auto& h : handlers) h(t);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StdFunctionLoopOfTen);

}  // namespace
