#pragma once
// Pending timers shared between `Timers` and the handles it gave out, so a handle stays safe to use
// after its `Timers` is gone.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace engine::detail {

struct TimerQueue {
    using Duration = std::chrono::nanoseconds;
    using Key = std::pair<Duration, uint64_t>;  // due time on the queue's timeline, start order

    std::mutex mutex;
    std::condition_variable changed;
    std::map<Key, std::function<void()>> pending;
    std::unordered_map<uint64_t, Duration> dueById;
    uint64_t nextId = 1;

    /// Removes the timer `id`; its callback is handed back so it is destroyed outside the lock.
    std::function<void()> RemoveLocked(uint64_t id) {
        auto found = dueById.find(id);
        if (found == dueById.end()) {
            return {};
        }
        auto entry = pending.find(Key{found->second, id});
        auto callback = std::move(entry->second);
        pending.erase(entry);
        dueById.erase(found);
        return callback;
    }
};

}  // namespace engine::detail
