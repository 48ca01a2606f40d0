#pragma once
// A reference to one started timer, for cancelling it.
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
struct TimerQueue;
}

/// Identifies a timer started by `Timers::Start`. Dropping the handle does not cancel the timer; the
/// handle stays safe to use after the timer fired or its `Timers` was destroyed. Thread-safe.
class TimerHandle {
public:
    /// A handle to no timer.
    TimerHandle() = default;

    /// Stops the timer from firing; true when it was still pending. Does not wait for a callback that
    /// is already running on another thread.
    bool Cancel();
    /// True while the timer has neither fired nor been cancelled.
    bool IsPending() const;

private:
    friend class Timers;
    TimerHandle(std::weak_ptr<detail::TimerQueue> owner, uint64_t timer)
        : queue(std::move(owner)), id(timer) {}

    std::weak_ptr<detail::TimerQueue> queue;
    uint64_t id = 0;
};

}  // namespace engine
