#pragma once
// The producer side of a `Task` that is not a coroutine: whoever holds the source decides when and how
// the task completes. Waiting coroutines and callbacks continue inside the call that completes it.
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "detail/TaskState.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCanceledException.h"

namespace engine {

/// Completes one `Task<T>` exactly once, from any thread. Copies share the same task. Holding a source
/// does not count as holding the task: a failure set while no task handle exists is reported at once.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state(std::make_shared<detail::TaskState<T>>()) {}

    /// A new handle to the task this source completes.
    Task<T> GetTask() const { return Task<T>(state); }
    /// True once the task has completed, by this source or a copy of it.
    bool IsCompleted() const noexcept { return state->IsCompleted(); }

    /// Completes the task successfully with a `T` made from `args` (nothing for void), running its
    /// continuations before returning. False, and nothing happens, when it had already completed.
    template <class... A>
    requires(std::is_void_v<T> ? sizeof...(A) == 0
                               : std::is_constructible_v<T, A...>) bool TrySetResult(A&&... args) {
        return state->TrySetValue(std::forward<A>(args)...);
    }
    /// `TrySetResult` for a source that must not have completed yet; throws std::logic_error if it had.
    template <class... A>
    requires(std::is_void_v<T> ? sizeof...(A) == 0
                               : std::is_constructible_v<T, A...>) void SetResult(A&&... args) {
        if (!TrySetResult(std::forward<A>(args)...)) {
            throw std::logic_error("TaskCompletionSource::SetResult: the task has already completed");
        }
    }
    /// Completes the task with the failure `error` (must not be null); false when it had already completed.
    bool TrySetException(std::exception_ptr error) {
        if (!error) {
            throw std::invalid_argument("TaskCompletionSource::TrySetException: the exception is null");
        }
        return state->TrySetException(std::move(error));
    }
    /// Completes the task with a `TaskCanceledException`; false when it had already completed.
    bool TrySetCanceled() {
        if (state->IsCompleted()) {
            return false;
        }
        return state->TrySetException(std::make_exception_ptr(TaskCanceledException()));
    }

private:
    std::shared_ptr<detail::TaskState<T>> state;
};

}  // namespace engine
