#pragma once
// The completion state shared by every handle of one task, its coroutine and its completion source.
#include <atomic>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::detail {

/// What runs when a task completes: a suspended coroutine or a plain callback.
struct Continuation {
    std::coroutine_handle<> coroutine;
    std::function<void()> callback;

    explicit operator bool() const noexcept { return coroutine || callback; }
};

/// Result-independent part of a task's state. The completion fields are written once, under `mutex`,
/// before `completed` is published; readers that saw `completed` read them without the lock.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    bool IsCompleted() const noexcept { return completed.load(std::memory_order_acquire); }
    bool IsFaulted() const noexcept { return IsCompleted() && error != nullptr; }
    /// The failure (null on success or while running); reading a failure counts as observing it.
    std::exception_ptr Observe() noexcept {
        if (!IsCompleted()) {
            return nullptr;
        }
        if (error) {
            observed.store(true, std::memory_order_relaxed);
        }
        return error;
    }
    /// Throws the failure (observing it); a precondition error while the task still runs.
    void ThrowIfFaulted() {
        if (!IsCompleted()) {
            throw std::logic_error("Task: the result was read before the task completed");
        }
        if (error) {
            observed.store(true, std::memory_order_relaxed);
            std::rethrow_exception(error);
        }
    }

    void AddHandle() noexcept { handles.fetch_add(1, std::memory_order_relaxed); }
    /// Drops one handle; the last one out reports a failure nobody observed.
    void ReleaseHandle() noexcept {
        if (handles.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            OnLastHandleReleased();
        }
    }
    bool HasSingleHandle() const noexcept { return handles.load(std::memory_order_acquire) == 1; }

    /// Registers `coroutine` to resume when the task completes; false (nothing registered) when it
    /// already has, so the caller continues at once.
    bool Await(std::coroutine_handle<> coroutine);
    /// Runs `callback` when the task completes, or right now when it already has.
    void OnCompleted(std::function<void()> callback);
    /// Blocks the calling thread until the task completes, at most `timeout` (none: for as long as it takes);
    /// true when it completed.
    bool BlockUntilCompleted(std::optional<std::chrono::milliseconds> timeout);

protected:
    ~TaskStateBase() = default;

    /// Completes with `failure` (null for success) after `store` wrote the result under the lock.
    /// False when the task had already completed; `store` is then not called.
    template <class Store>
    bool TryComplete(std::exception_ptr failure, Store&& store) {
        std::unique_lock lock(mutex);
        if (completed.load(std::memory_order_relaxed)) {
            return false;
        }
        store();
        FinishLocked(std::move(failure), lock);
        return true;
    }

private:
    void FinishLocked(std::exception_ptr failure, std::unique_lock<std::mutex>& lock) noexcept;
    void OnLastHandleReleased() noexcept;
    static void Run(Continuation& continuation) noexcept;

    std::mutex mutex;
    std::atomic<bool> completed{false};
    std::atomic<bool> observed{false};
    std::atomic<int> handles{0};
    bool reported = false;
    std::exception_ptr error;
    Continuation first;
    std::vector<Continuation> more;
};

/// State of a task producing a `T`.
template <class T>
class TaskState final : public TaskStateBase {
public:
    /// Written by the coroutine before it completes the task, never touched by anyone else until then.
    std::optional<T> value;

    template <class... A>
    bool TrySetValue(A&&... args) {
        return TryComplete(nullptr, [&] { value.emplace(std::forward<A>(args)...); });
    }
    bool TrySetException(std::exception_ptr failure) {
        return TryComplete(std::move(failure), [] {});
    }
    /// Completes with the value or failure the coroutine already stored.
    void CompleteStored(std::exception_ptr failure) {
        TryComplete(std::move(failure), [] {});
    }
    /// The value after a successful completion; throws the failure otherwise.
    const T& Get() {
        ThrowIfFaulted();
        return *value;
    }
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetValue() {
        return TryComplete(nullptr, [] {});
    }
    bool TrySetException(std::exception_ptr failure) {
        return TryComplete(std::move(failure), [] {});
    }
    void CompleteStored(std::exception_ptr failure) {
        TryComplete(std::move(failure), [] {});
    }
    void Get() { ThrowIfFaulted(); }
};

}  // namespace engine::detail
