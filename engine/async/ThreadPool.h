#pragma once
// A small fixed set of worker threads for work that must not block the main thread (save packing,
// remote-config continuations). Jobs run in queue order as workers become free.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace engine {

/// Fixed-size worker pool. Queue is thread-safe; destruction runs the jobs still queued, then joins.
class ThreadPool {
public:
    /// Starts `threads` workers (at least one).
    explicit ThreadPool(size_t threads);
    /// Runs every job queued so far (and those they queue), then joins the workers. Not from a worker.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Name of the environment variable that sets the shared pool's size (a positive number).
    static constexpr const char* SizeVariable = "DROWSEL_POOL_THREADS";

    /// The process-wide pool for short work (save packing, continuations): one worker fewer than the
    /// hardware threads, at least one, unless `SizeVariable` says otherwise. Joined at exit.
    static ThreadPool& Shared();
    /// The process-wide pool for calls that wait on the outside world (network, child processes): they
    /// must never hold up the shared pool's workers, which pack the saves. Joined at exit.
    static ThreadPool& Blocking();

    /// Runs `job` on a worker, never inline. An exception escaping it goes to `UnhandledErrors`.
    void Queue(std::function<void()> job);
    /// True when the calling thread is one of this pool's workers.
    bool IsWorkerThread() const noexcept;
    /// Number of workers.
    size_t ThreadCount() const noexcept { return workers.size(); }
    /// True when no job is queued or running.
    bool Idle();

private:
    void Work();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    size_t running = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};

/// Runs `fn` on a worker of `pool` and completes the returned task there with its result or failure;
/// whoever awaits the task therefore continues on that worker.
template <class F>
auto RunOnThreadPool(F fn, ThreadPool& pool = ThreadPool::Shared()) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    TaskCompletionSource<R> source;
    auto task = source.GetTask();
    // std::function needs a copyable target; sharing the callable admits move-only ones.
    auto callable = std::make_shared<F>(std::move(fn));
    pool.Queue([source, callable]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                (*callable)();
                source.TrySetResult();
            } else {
                source.TrySetResult((*callable)());
            }
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    });
    return task;
}

}  // namespace engine
