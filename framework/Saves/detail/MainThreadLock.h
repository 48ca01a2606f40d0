#pragma once
// A lock for coroutines of one thread: waiting for it parks the coroutine instead of blocking the thread.
#include <coroutine>
#include <deque>
#include <functional>

namespace corvela::detail {

/// Held across awaits by one coroutine at a time; the others wait in order. Ownership passes to the next
/// waiter on Unlock(), which resumes it through `resume` (so not inside the unlocking coroutine). One
/// thread only.
class MainThreadLock {
public:
    /// How a waiting coroutine is resumed; runs it inline when empty.
    explicit MainThreadLock(std::function<void(std::coroutine_handle<>)> resume = {})
        : resume(std::move(resume)) {}

    struct Acquire {
        MainThreadLock& lock;
        bool await_ready() const noexcept {
            if (lock.held) return false;
            lock.held = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiting) { lock.waiters.push_back(waiting); }
        void await_resume() const noexcept {}
    };

    /// co_await Lock(): afterwards this coroutine holds the lock until it calls Unlock().
    Acquire Lock() { return Acquire{*this}; }
    void Unlock() {
        if (waiters.empty()) {
            held = false;
            return;
        }
        auto next = waiters.front();
        waiters.pop_front();
        if (resume) {
            resume(next);
        } else {
            next.resume();
        }
    }
    bool IsHeld() const { return held; }

private:
    std::function<void(std::coroutine_handle<>)> resume;
    bool held = false;
    std::deque<std::coroutine_handle<>> waiters;
};

}  // namespace corvela::detail
