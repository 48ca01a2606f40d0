#pragma once
// Scheduling contexts: where posted work runs. The main thread's context is a queue that the
// frame loop drains once per frame ("posted main-thread work" phase).
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// A place continuations can be posted to. Post is thread-safe.
class SynchronizationContext {
public:
    virtual ~SynchronizationContext() = default;
    /// Queues `work` to run later in this context; never runs it inline.
    virtual void Post(std::function<void()> work) = 0;

    /// The calling thread's context, or nullptr when the thread has none.
    static SynchronizationContext* Current();
    /// Sets (or clears with nullptr) the calling thread's context. Keeps no ownership.
    static void SetCurrent(SynchronizationContext* context);
};

/// The main thread's context: a thread-safe FIFO drained by RunPending() on the main thread.
class MainThreadQueue final : public SynchronizationContext {
public:
    void Post(std::function<void()> work) override;
    /// Runs the work posted before this call, in posting order; work posted while running waits
    /// for the next call. Returns how many items ran. Main thread only.
    size_t RunPending();
    /// Number of items waiting.
    size_t Pending() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> queue;
};

}  // namespace engine
