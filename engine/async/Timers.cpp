/*
 * Runs one-shot callbacks from a queue sorted by due time, driven either by a background thread or
 * by a caller stepping a manual clock. Both drivers take the earliest entry, remove it under the
 * queue's mutex, and invoke it unlocked, so a callback can start or cancel timers. That same mutex
 * guards the mode, the offset and the manual clock. Handles reach the queue through a weak
 * reference, and Delay turns a timer into a task.
 */
#include "engine/async/Timers.h"

#include <stdexcept>
#include <utility>

#include "engine/async/SynchronizationContext.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/UnhandledErrors.h"
#include "engine/async/detail/TimerQueue.h"

namespace engine {

namespace {

// Swallowing the exception here lets both firing loops reach their relock; on the timer thread an
// escaping one would terminate the process.
void RunCallback(std::function<void()>& callback) noexcept {
    try {
        callback();
    } catch (...) {
        UnhandledErrors::Report(std::current_exception());
    }
}

}  // namespace

bool TimerHandle::Cancel() {
    auto owner = queue.lock();
    if (!owner) {
        return false;
    }
    std::function<void()> removed;
    {
        std::lock_guard lock(owner->mutex);
        removed = owner->RemoveLocked(id);
    }
    // Start rejects empty callbacks, so a non-empty result means the timer was still pending.
    return static_cast<bool>(removed);
}

bool TimerHandle::IsPending() const {
    auto owner = queue.lock();
    if (!owner) {
        return false;
    }
    std::lock_guard lock(owner->mutex);
    return owner->dueById.contains(id);
}

Timers::Timers(Mode mode) : queue(std::make_shared<detail::TimerQueue>()), mode(mode) {}

Timers::~Timers() {
    decltype(queue->pending) dropped;
    {
        std::lock_guard lock(queue->mutex);
        // Set under the mutex so the timer thread cannot check the flag, miss the notification and
        // then sleep forever, hanging the join.
        stopping = true;
        dropped.swap(queue->pending);
        queue->dueById.clear();
    }
    queue->changed.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

Timers& Timers::Shared() {
    static Timers timers;
    return timers;
}

Timers::Duration Timers::RawNowLocked() const {
    if (mode == Mode::Manual) {
        return manualNow;
    }
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - epoch);
}

void Timers::SetMode(Mode next) {
    {
        std::lock_guard lock(queue->mutex);
        if (next == mode) {
            return;
        }
        // Example: manual clock at 500 ms, offset 0, real clock at 2000 ms. The timeline stays 500
        // and the offset becomes -1500, so a timer due at 800 now fires at raw 2300, still 300 ms
        // away.
        Duration timeline = RawNowLocked() + offset;
        mode = next;
        offset = timeline - RawNowLocked();
        if (mode == Mode::RealTime && !queue->pending.empty()) {
            EnsureThreadLocked();
        }
    }
    queue->changed.notify_all();
}

Timers::Mode Timers::GetMode() const {
    std::lock_guard lock(queue->mutex);
    return mode;
}

TimerHandle Timers::Start(int milliseconds, std::function<void()> callback) {
    if (!callback) {
        throw std::invalid_argument("Timers::Start: the callback is empty");
    }
    uint64_t id = 0;
    {
        std::lock_guard lock(queue->mutex);
        Duration due =
            RawNowLocked() + offset + std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0);
        // The increasing id breaks ties between equal due times, giving start order.
        id = queue->nextId++;
        queue->pending.emplace(detail::TimerQueue::Key{due, id}, std::move(callback));
        queue->dueById.emplace(id, due);
        if (mode == Mode::RealTime) {
            EnsureThreadLocked();
        }
    }
    queue->changed.notify_all();
    return TimerHandle(queue, id);
}

void Timers::AdvanceTo(int64_t milliseconds) {
    const Duration target = std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(queue->mutex);
    if (mode != Mode::Manual) {
        throw std::logic_error("Timers::AdvanceTo: the clock is not in Manual mode");
    }
    if (target < manualNow) {
        throw std::invalid_argument("Timers::AdvanceTo: the manual clock cannot go back");
    }
    // A callback may switch the mode; the rest then waits for the new clock.
    while (mode == Mode::Manual && !queue->pending.empty()) {
        auto first = queue->pending.begin();
        Duration due = first->first.first - offset;
        if (due > target) {
            break;
        }
        // After a mode switch a timer can already be overdue; the clock then stays put instead of
        // moving back.
        if (due > manualNow) {
            manualNow = due;
        }
        auto callback = std::move(first->second);
        queue->dueById.erase(first->first.second);
        queue->pending.erase(first);
        lock.unlock();
        RunCallback(callback);
        // Destroys the captures while unlocked, since their destructors may use these timers and
        // the mutex is not recursive.
        callback = nullptr;
        lock.lock();
    }
    if (mode == Mode::Manual && target > manualNow) {
        manualNow = target;
    }
}

void Timers::AdvanceBy(int64_t milliseconds) {
    if (milliseconds < 0) {
        throw std::invalid_argument("Timers::AdvanceBy: the step is negative");
    }
    AdvanceTo(Now() + milliseconds);
}

// Leaves the offset out, so the value may jump when the mode changes although pending waits do
// not.
int64_t Timers::Now() const {
    std::lock_guard lock(queue->mutex);
    return std::chrono::duration_cast<std::chrono::milliseconds>(RawNowLocked()).count();
}

size_t Timers::Pending() const {
    std::lock_guard lock(queue->mutex);
    return queue->pending.size();
}

void Timers::EnsureThreadLocked() {
    // The caller holds the mutex, so at most one thread is started, and it blocks until that lock
    // is released.
    if (!thread.joinable()) {
        thread = std::thread([this] { RunTimerThread(); });
    }
}

void Timers::RunTimerThread() {
    std::unique_lock lock(queue->mutex);
    while (!stopping) {
        if (mode != Mode::RealTime || queue->pending.empty()) {
            queue->changed.wait(lock);
            continue;
        }
        auto first = queue->pending.begin();
        Duration due = first->first.first - offset;
        if (due > RawNowLocked()) {
            // An earlier timer, a mode switch or destruction cuts this wait short; looping
            // re-reads everything, which also covers spurious wakeups.
            queue->changed.wait_until(lock, epoch + due);
            continue;
        }
        auto callback = std::move(first->second);
        queue->dueById.erase(first->first.second);
        queue->pending.erase(first);
        lock.unlock();
        RunCallback(callback);
        callback = nullptr;
        lock.lock();
    }
}

Task<> Delay(int milliseconds, Timers& timers) {
    TaskCompletionSource<> source;
    auto task = source.GetTask();
    // Read now because the callback runs on whichever thread fires the timer.
    SynchronizationContext* context = SynchronizationContext::Current();
    timers.Start(milliseconds, [source, context]() mutable {
        if (context) {
            context->Post([source]() mutable { source.TrySetResult(); });
        } else {
            source.TrySetResult();
        }
    });
    return task;
}

}  // namespace engine
