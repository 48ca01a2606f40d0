#pragma once
// Timers that fire after a number of milliseconds, on one of two clocks: the real steady clock (callbacks
// on a timer thread of their own) or a manual clock that the headless runner advances with its virtual
// time, so headless games never wait for wall time.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "detail/TimerHandle.h"
#include "engine/async/Task.h"

namespace engine {

namespace detail {
struct TimerQueue;
}

/// A set of one-shot timers on a switchable clock. Start, Cancel and SetMode are thread-safe; the manual
/// clock is advanced by one thread. Callbacks never run inline inside Start, and run outside any lock;
/// an exception escaping one goes to `UnhandledErrors`. Timers due at the same time fire in start order.
class Timers {
public:
    enum class Mode {
        RealTime,  ///< steady clock; callbacks run on this object's timer thread
        Manual,    ///< virtual clock; callbacks run inside AdvanceTo/AdvanceBy on the calling thread
    };

    explicit Timers(Mode mode = Mode::RealTime);
    /// Stops the timer thread; timers still pending are dropped without firing.
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    /// The process-wide timers (real time until someone switches the mode). Destroyed at exit.
    static Timers& Shared();

    /// Switches the clock. Pending timers keep the time they still had to wait on the old clock.
    void SetMode(Mode mode);
    Mode GetMode() const;

    /// Calls `callback` once, `milliseconds` from now on the current clock (negative counts as 0).
    TimerHandle Start(int milliseconds, std::function<void()> callback);

    /// Manual mode only: moves the manual clock to `milliseconds` (never backwards), firing every timer
    /// due by then in due order on the calling thread, each seeing the clock at its own due time. Timers
    /// started by those callbacks fire in the same call when they fall due by `milliseconds`.
    void AdvanceTo(int64_t milliseconds);
    /// Manual mode only: AdvanceTo(Now() + milliseconds); `milliseconds` must not be negative.
    void AdvanceBy(int64_t milliseconds);
    /// The current clock in milliseconds: the manual clock (starts at 0), or real time since creation.
    int64_t Now() const;
    /// Number of timers that have neither fired nor been cancelled.
    size_t Pending() const;

private:
    using Duration = std::chrono::nanoseconds;

    Duration RawNowLocked() const;
    void EnsureThreadLocked();
    void RunTimerThread();

    std::shared_ptr<detail::TimerQueue> queue;
    Mode mode;
    bool stopping = false;
    // Timeline position = raw clock of the current mode + offset; dues live on the timeline, so a mode
    // switch only moves the offset.
    Duration offset{0};
    Duration manualNow{0};
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    std::thread thread;
};

/// A task that completes `milliseconds` from now on `timers`' clock. The calling thread's
/// `SynchronizationContext` (which must outlive the wait) is captured: the completion is posted to it,
/// so waiting code resumes there, never inline; without a context it completes on the timer's thread.
Task<> Delay(int milliseconds, Timers& timers = Timers::Shared());

}  // namespace engine
