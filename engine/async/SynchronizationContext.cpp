#include "engine/async/SynchronizationContext.h"

namespace engine {

namespace {
thread_local SynchronizationContext* currentContext = nullptr;
}

SynchronizationContext* SynchronizationContext::Current() { return currentContext; }
void SynchronizationContext::SetCurrent(SynchronizationContext* context) { currentContext = context; }

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
}

size_t MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(queue);
    }
    for (auto& work : batch) work();
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

}  // namespace engine
