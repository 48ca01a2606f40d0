// What completing a task costs compared with calling a plain callback: the price a signal-bound command
// sequence pays at every step where one command's completion starts the next.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;

// Baseline: the hand-written equivalent of "when the value arrives, continue with it".
void CallbackInvoke(benchmark::State& state) {
    int64_t sum = 0;
    std::function<void(int)> continuation = [&sum](int value) { sum += value; };
    int i = 0;
    for (auto _ : state) {
        continuation(++i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CallbackInvoke);

// Baseline including making the callback, as each new wait would.
void CallbackCreateAndInvoke(benchmark::State& state) {
    int64_t sum = 0;
    int i = 0;
    for (auto _ : state) {
        std::function<void(int)> continuation = [&sum](int value) { sum += value; };
        benchmark::DoNotOptimize(continuation);
        continuation(++i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CallbackCreateAndInvoke);

Task<> AddWhenReady(Task<int> value, int64_t* sum) {
    *sum += co_await value;
}

// A fresh source and a fresh waiting coroutine per completion: source, coroutine frame, two task states.
void SourceWithNewAwaitingCoroutine(benchmark::State& state) {
    int64_t sum = 0;
    int i = 0;
    for (auto _ : state) {
        TaskCompletionSource<int> source;
        AddWhenReady(source.GetTask(), &sum).Forget();
        source.SetResult(++i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SourceWithNewAwaitingCoroutine);

// One long-lived coroutine awaiting a new source after each completion: completion, inline resumption,
// the next source and the next suspension.
Task<> AddEveryValue(TaskCompletionSource<int>* slot, int64_t* sum) {
    for (;;) {
        *slot = TaskCompletionSource<int>();
        int value = co_await slot->GetTask();
        if (value < 0) co_return;
        *sum += value;
    }
}

void SourceWithLongLivedAwaitingCoroutine(benchmark::State& state) {
    int64_t sum = 0;
    TaskCompletionSource<int> slot;
    auto loop = AddEveryValue(&slot, &sum);
    int i = 0;
    for (auto _ : state) {
        slot.SetResult(++i);
        benchmark::DoNotOptimize(sum);
    }
    slot.SetResult(-1);
    if (!loop.IsCompleted()) state.SkipWithError("the waiting coroutine did not finish");
}
BENCHMARK(SourceWithLongLivedAwaitingCoroutine);

}  // namespace
