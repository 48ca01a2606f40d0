#pragma once
// The promise behind `Task` coroutines: started eagerly, frame destroyed as soon as the body finishes,
// and only then the task completed, so continuations never run on a frame being torn down.
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "TaskState.h"

namespace engine {
template <class T>
class Task;
}

namespace engine::detail {

template <class T>
class TaskPromiseBase {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
            // Take what completion needs out of the frame, then free it (locals and arguments are
            // already gone; this drops the promise). Continuations then run on a clean stack slot.
            TaskPromiseBase& promise = coroutine.promise();
            std::shared_ptr<TaskState<T>> completing = std::move(promise.state);
            std::exception_ptr failure = std::move(promise.failure);
            coroutine.destroy();
            completing->CompleteStored(std::move(failure));
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { failure = std::current_exception(); }

    Task<T> get_return_object() { return Task<T>(state); }

protected:
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::exception_ptr failure;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    template <class U = T>
    void return_value(U&& result) {
        this->state->value.emplace(std::forward<U>(result));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    void return_void() noexcept {}
};

}  // namespace engine::detail
