// One firing of a signal bound to five synchronously completing commands, next to five direct calls.
#include <benchmark/benchmark.h>

#include "framework/Commands/BindSignalCommandToBinder.h"
#include "framework/Commands/Command.h"

namespace {

// Compares firing a signal bound to five injected commands with five plain function calls. Both
// loops add 1 + 2 + 3 + 4 + 5 = 15 to a counter per iteration, so the difference in time is the
// cost of the signal and command machinery.
struct Counter {
    int value = 0;
};
struct Fired {};

// Each N makes a distinct type, so the binding below holds five different commands.
template <int N>
struct Bump : corvela::Command {
    static auto Inject() { return engine::di::Members(&Bump::counter); }
    std::shared_ptr<Counter> counter;
    engine::Task<> Execute() override {
        counter->value += N;
        // Nothing is awaited, but this keyword is what makes the function a coroutine.
        co_return;
    }
};

void FireFiveCommandSequence(benchmark::State& state) {
    engine::di::Container c;
    auto bus = std::make_shared<engine::SignalBus>();
    auto counter = std::make_shared<Counter>();
    c.BindInstance(bus);
    c.BindInstance(counter);
    bus->DeclareSignal<Fired>();
    corvela::BindSignalToCommand<Fired>(c)
        .To<Bump<1>>()
        .To<Bump<2>>()
        .To<Bump<3>>()
        .To<Bump<4>>()
        .To<Bump<5>>();
    c.Complete();
    for (auto _ : state) {
        bus->Fire<Fired>();
        benchmark::DoNotOptimize(counter->value);
    }
}
BENCHMARK(FireFiveCommandSequence);

// Inlined, the five additions could be folded into a single one.
__attribute__((noinline)) void Direct(Counter& c, int n) {
    c.value += n;
}

void FiveDirectCalls(benchmark::State& state) {
    Counter counter;
    for (auto _ : state) {
        for (int i = 1; i <= 5; ++i) Direct(counter, i);
        benchmark::DoNotOptimize(counter.value);
    }
}
BENCHMARK(FiveDirectCalls);

}  // namespace
