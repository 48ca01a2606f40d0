#pragma once
// Joining several tasks into one.
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace engine {

namespace detail {

template <class T>
struct WhenAllJoin {
    std::vector<Task<T>> tasks;
    TaskCompletionSource<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> done;
    // One extra count for the registration loop, so completion never starts while it still runs.
    std::atomic<size_t> remaining;

    explicit WhenAllJoin(std::vector<Task<T>> all) : tasks(std::move(all)), remaining(tasks.size() + 1) {}

    void Arrive() {
        if (remaining.fetch_sub(1, std::memory_order_acq_rel) != 1) {
            return;
        }
        // Only the first failure travels on; later failures stay unobserved in their own tasks, so they
        // are reported when their last handle goes rather than silently dropped.
        for (auto& task : tasks) {
            if (task.IsFaulted()) {
                auto error = task.Exception();
                tasks.clear();
                done.TrySetException(std::move(error));
                return;
            }
        }
        if constexpr (std::is_void_v<T>) {
            tasks.clear();
            done.TrySetResult();
        } else {
            std::vector<T> results;
            results.reserve(tasks.size());
            for (auto& task : tasks) {
                results.push_back(task.Result());
            }
            tasks.clear();
            done.TrySetResult(std::move(results));
        }
    }
};

template <class T>
auto StartWhenAll(std::vector<Task<T>> tasks) {
    auto join = std::make_shared<WhenAllJoin<T>>(std::move(tasks));
    auto result = join->done.GetTask();
    for (auto& task : join->tasks) {
        task.OnCompleted([join] { join->Arrive(); });
    }
    join->Arrive();
    return result;
}

}  // namespace detail

/// Completes when every task in `tasks` has completed (at once when empty), on the thread of the last
/// completion. Fails with the failure of the first faulted task in list order, after all completed.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
    return detail::StartWhenAll(std::move(tasks));
}

/// `WhenAll` collecting the results in list order.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return detail::StartWhenAll(std::move(tasks));
}

}  // namespace engine
