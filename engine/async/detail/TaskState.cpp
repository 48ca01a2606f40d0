#include "engine/async/detail/TaskState.h"

#include <condition_variable>
#include <memory>

#include "engine/async/UnhandledErrors.h"

namespace engine::detail {

bool TaskStateBase::Await(std::coroutine_handle<> coroutine) {
    std::lock_guard lock(mutex);
    if (completed.load(std::memory_order_relaxed)) {
        return false;
    }
    if (!first) {
        first.coroutine = coroutine;
    } else {
        more.push_back(Continuation{coroutine, {}});
    }
    return true;
}

bool TaskStateBase::BlockUntilCompleted(std::optional<std::chrono::milliseconds> timeout) {
    // The gate outlives this call: the completing thread may still be opening it after a timeout.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    OnCompleted([gate] {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
        gate->opened.notify_all();
    });
    std::unique_lock lock(gate->mutex);
    if (!timeout) {
        gate->opened.wait(lock, [&] { return gate->open; });
        return true;
    }
    return gate->opened.wait_for(lock, *timeout, [&] { return gate->open; });
}

void TaskStateBase::OnCompleted(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (!completed.load(std::memory_order_relaxed)) {
            if (!first) {
                first.callback = std::move(callback);
            } else {
                more.push_back(Continuation{{}, std::move(callback)});
            }
            return;
        }
    }
    Continuation now{{}, std::move(callback)};
    Run(now);
}

void TaskStateBase::FinishLocked(std::exception_ptr failure, std::unique_lock<std::mutex>& lock) noexcept {
    error = std::move(failure);
    completed.store(true, std::memory_order_release);
    // Nobody holds a handle (a detached task): nobody can ever observe the failure, so report it now.
    bool report = error && !reported && handles.load(std::memory_order_acquire) == 0 &&
                  !observed.load(std::memory_order_relaxed);
    if (report) {
        reported = true;
    }
    std::exception_ptr toReport = report ? error : nullptr;
    Continuation head = std::move(first);
    first = {};
    std::vector<Continuation> tail = std::move(more);
    more.clear();
    lock.unlock();

    // From here on only locals are touched: a continuation may drop the last reference to this state.
    if (toReport) {
        UnhandledErrors::Report(toReport);
    }
    if (head) {
        Run(head);
    }
    for (auto& continuation : tail) {
        Run(continuation);
    }
}

void TaskStateBase::OnLastHandleReleased() noexcept {
    std::exception_ptr toReport;
    {
        std::lock_guard lock(mutex);
        if (!completed.load(std::memory_order_relaxed) || !error || reported ||
            observed.load(std::memory_order_relaxed)) {
            return;
        }
        reported = true;
        toReport = error;
    }
    UnhandledErrors::Report(toReport);
}

void TaskStateBase::Run(Continuation& continuation) noexcept {
    // Task coroutines catch their own failures; other coroutine types and callbacks may not, and a
    // failure must neither vanish nor unwind into whoever completed the task.
    try {
        if (continuation.coroutine) {
            continuation.coroutine.resume();
        } else {
            continuation.callback();
        }
    } catch (...) {
        UnhandledErrors::Report(std::current_exception());
    }
}

}  // namespace engine::detail
