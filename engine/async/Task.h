#pragma once
// The result of an asynchronous operation, and the coroutine type that produces one. A `Task` coroutine
// starts running at the call and runs until its first wait that does not complete at once. Whoever waits
// on a task continues inline, on the thread and at the moment the task completes: a completion inside a
// signal's firing continues the waiting coroutine right there, nothing is posted.
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "detail/TaskPromise.h"
#include "detail/TaskState.h"

namespace engine {

template <class T>
class TaskCompletionSource;

/// A copyable handle to the shared completion state of one asynchronous operation producing `T`.
/// A failure that no handle ever observes (by awaiting, `Result()` or `Exception()`) is reported once to
/// `UnhandledErrors` when the last handle goes away, or at the failure when no handle is left by then.
/// The shared state is thread-safe and a task may complete on any thread; one handle object, like a
/// std::shared_ptr, is not written from two threads at once. Dropping every handle does not stop the work.
template <class T = void>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task results are values");

public:
    using promise_type = detail::TaskPromise<T>;
    using ResultType = T;

    /// An empty handle; only assignment, `IsValid()` and destruction may be used on it.
    Task() = default;
    Task(const Task& other) noexcept : state(other.state) {
        if (state) {
            state->AddHandle();
        }
    }
    Task(Task&& other) noexcept = default;
    Task& operator=(Task other) noexcept {
        std::swap(state, other.state);
        return *this;
    }
    ~Task() { Release(); }

    /// False for a default-constructed or forgotten handle.
    bool IsValid() const noexcept { return state != nullptr; }
    /// True once the task has a result or a failure.
    bool IsCompleted() const { return Checked().IsCompleted(); }
    /// True once the task completed with a failure; does not count as observing it.
    bool IsFaulted() const { return Checked().IsFaulted(); }
    /// The failure, or null on success or while the task runs; reading a failure observes it.
    std::exception_ptr Exception() const { return Checked().Observe(); }
    /// The result (a reference into the shared state, valid while a handle lives); rethrows the failure.
    /// Calling it before the task completes is an error (std::logic_error).
    decltype(auto) Result() const { return Checked().Get(); }

    /// Runs `callback` once the task completes: inline, on the completing thread, or right now if it has
    /// already completed. Keeps `callback` until then; an exception it throws goes to `UnhandledErrors`.
    void OnCompleted(std::function<void()> callback) const { Checked().OnCompleted(std::move(callback)); }
    /// Blocks the calling thread until the task completes, at most `timeout`; true when it completed. Never
    /// on the thread that has to complete it.
    bool WaitFor(std::chrono::milliseconds timeout) const { return Checked().BlockUntilCompleted(timeout); }
    /// Blocks the calling thread until the task completes. Never on the thread that has to complete it.
    void Wait() const { Checked().BlockUntilCompleted(std::nullopt); }

    /// Lets go of this handle: the operation runs on, and a failure nobody else observes gets reported.
    void Forget() noexcept { Release(); }

    /// A task that already succeeded with `value`.
    template <class U = T>
    requires(!std::is_void_v<T>) static Task FromResult(U&& value) {
        auto completed = std::make_shared<detail::TaskState<T>>();
        completed->TrySetValue(std::forward<U>(value));
        return Task(std::move(completed));
    }
    /// A task that already succeeded.
    static Task Completed() requires std::is_void_v<T> {
        auto completed = std::make_shared<detail::TaskState<T>>();
        completed->TrySetValue();
        return Task(std::move(completed));
    }
    /// A task that already failed with `error` (must not be null).
    static Task FromException(std::exception_ptr error) {
        if (!error) {
            throw std::invalid_argument("Task::FromException: the exception is null");
        }
        // The handle exists before the failure does, so the failure counts as held, not as lost.
        Task faulted(std::make_shared<detail::TaskState<T>>());
        faulted.state->TrySetException(std::move(error));
        return faulted;
    }

    /// Awaiting a named task: the result stays in the task, `co_await` yields a reference to it.
    auto operator co_await() const& {
        struct Awaiter {
            detail::TaskState<T>* state;
            bool await_ready() const noexcept { return state->IsCompleted(); }
            bool await_suspend(std::coroutine_handle<> waiting) { return state->Await(waiting); }
            decltype(auto) await_resume() const { return state->Get(); }
        };
        return Awaiter{&Checked()};
    }
    /// Awaiting a temporary task: the awaiter keeps the handle and hands the result out by value,
    /// moved when no other handle can still read it.
    auto operator co_await() && {
        struct Awaiter {
            Task task;
            bool await_ready() const noexcept { return task.state->IsCompleted(); }
            bool await_suspend(std::coroutine_handle<> waiting) { return task.state->Await(waiting); }
            T await_resume() {
                auto& s = *task.state;
                if constexpr (std::is_void_v<T>) {
                    s.Get();
                } else if constexpr (std::is_copy_constructible_v<T>) {
                    if (!s.HasSingleHandle()) {
                        return s.Get();
                    }
                    s.ThrowIfFaulted();
                    return std::move(*s.value);
                } else {
                    s.ThrowIfFaulted();
                    return std::move(*s.value);
                }
            }
        };
        Checked();
        return Awaiter{std::move(*this)};
    }

private:
    friend class detail::TaskPromiseBase<T>;
    friend class TaskCompletionSource<T>;

    explicit Task(std::shared_ptr<detail::TaskState<T>> shared) noexcept : state(std::move(shared)) {
        state->AddHandle();
    }

    detail::TaskState<T>& Checked() const {
        if (!state) {
            throw std::logic_error("Task: used an empty task handle");
        }
        return *state;
    }

    void Release() noexcept {
        if (auto released = std::move(state)) {
            released->ReleaseHandle();
        }
    }

    std::shared_ptr<detail::TaskState<T>> state;
};

}  // namespace engine
