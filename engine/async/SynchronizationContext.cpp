/*
 * Keeps one context pointer per thread and implements the queue that carries posted work to the
 * thread draining it. Posting only appends under the mutex; the drain takes the whole batch and
 * runs it.
 */
#include "engine/async/SynchronizationContext.h"

#include "engine/async/UnhandledErrors.h"

namespace engine {

namespace {
thread_local SynchronizationContext* currentContext = nullptr;
}

SynchronizationContext* SynchronizationContext::Current() {
    return currentContext;
}
void SynchronizationContext::SetCurrent(SynchronizationContext* context) {
    currentContext = context;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
}

size_t MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Swapping under the lock lets the items run unlocked, so work that calls Post does not
        // deadlock.
        batch.swap(queue);
    }
    // One failing item must not drop the rest of the batch.
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            UnhandledErrors::Report(std::current_exception());
        }
    }
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

}  // namespace engine
