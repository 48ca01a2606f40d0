#pragma once
// Frame-stepped coroutines hosted by a component, advanced once per frame in the Routines phase.
//
//     Routine Blink(Light& light) {
//         while (true) {
//             light.Toggle();
//             co_await WaitForSeconds{0.5f};
//         }
//     }
//     component.StartRoutine(Blink(light));
//
// A routine starts when StartRoutine runs it up to its first wait (synchronously, so code before the
// first co_await has run when StartRoutine returns). A routine stops, and its frame with every local is
// destroyed, when it returns, when it is stopped, or when its host component is disabled, deactivated or
// destroyed. Awaiting another Routine runs it inline at once and continues when it finishes. An exception
// escaping a routine is logged and stops it (and every routine awaiting it). Main thread only.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Routine;

namespace detail {
struct RoutineState;
struct RoutineChildAwaiter;

/// What a suspended routine waits for; checked once per frame in the Routines phase.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealtimeSeconds, Until, While };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
};
}  // namespace detail

/// Resumes in the next frame's Routines phase.
struct NextFrame {};
/// Resumes in the first frame at which `seconds` of scaled time have passed (at least one frame later);
/// time scale 0 pauses it.
struct WaitForSeconds {
    float seconds;
};
/// As WaitForSeconds, on unscaled real time (virtual time under the headless runner).
struct WaitForSecondsRealtime {
    float seconds;
};
/// Continues at once when `predicate` is already true, else checks it once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
};
/// Continues at once when `predicate` is already false, else checks it once per frame.
struct WaitWhile {
    std::function<bool()> predicate;
};

/// The coroutine type of a routine. Move-only; owns the coroutine until it is started (StartRoutine) or
/// awaited by another routine. A Routine never started is simply destroyed.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True while this object still owns a coroutine that has not been started.
    bool IsValid() const { return static_cast<bool>(handle); }
    /// Hands the coroutine over; used by the routine runner.
    Handle Release() { return std::exchange(handle, {}); }

private:
    friend struct detail::RoutineChildAwaiter;
    explicit Routine(Handle handle) : handle(handle) {}
    Handle handle;
};

namespace detail {
/// Awaiter of `co_await WaitForSeconds{...}` and the other waits.
struct RoutineWaitAwaiter {
    RoutineWait wait;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle suspended);
    void await_resume() const noexcept {}
};
/// Awaiter of `co_await otherRoutine()`: runs the child inline, resumes when it finishes.
struct RoutineChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle parent);
    void await_resume();
};
}  // namespace detail

struct Routine::promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting parent, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    detail::RoutineWaitAwaiter await_transform(NextFrame) {
        return {{detail::RoutineWait::Kind::NextFrame, 0, {}}, false};
    }
    detail::RoutineWaitAwaiter await_transform(WaitForSeconds w) {
        return {{detail::RoutineWait::Kind::ScaledSeconds, w.seconds, {}}, false};
    }
    detail::RoutineWaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {{detail::RoutineWait::Kind::RealtimeSeconds, w.seconds, {}}, false};
    }
    detail::RoutineWaitAwaiter await_transform(WaitUntil w);
    detail::RoutineWaitAwaiter await_transform(WaitWhile w);
    detail::RoutineChildAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
    /// Anything with IsDone() (an AsyncOperation, for one) is awaited as WaitUntil(IsDone).
    template <class Op>
    requires requires(const Op& op) {
        { op.IsDone() } -> std::convertible_to<bool>;
    }
    detail::RoutineWaitAwaiter await_transform(Op op) {
        return await_transform(WaitUntil{[op = std::move(op)] { return static_cast<bool>(op.IsDone()); }});
    }
};

/// Names one started routine, for StopRoutine. Copyable; empty when default-constructed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state(std::move(state)) {}
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;

private:
    friend class Component;
    std::weak_ptr<detail::RoutineState> state;
};

}  // namespace engine
