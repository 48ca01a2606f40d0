/*
 * Runs queued jobs on a fixed set of threads that share one mutex-guarded queue and one condition
 * variable. Queue appends a job and wakes one worker; Work takes jobs from the front and runs them
 * unlocked. Destruction lets the workers drain what is left before joining them.
 */
#include "engine/async/ThreadPool.h"

#include <algorithm>
#include <cstdlib>

#include "engine/async/UnhandledErrors.h"

namespace engine {

namespace {
thread_local const ThreadPool* currentPool = nullptr;
}

ThreadPool::ThreadPool(size_t threads) {
    threads = std::max<size_t>(threads, 1);
    workers.reserve(threads);
    for (size_t i = 0; i < threads; ++i) {
        workers.emplace_back([this] { Work(); });
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& worker : workers) {
        worker.join();
    }
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool([] {
        if (const char* text = std::getenv(SizeVariable)) {
            char* end = nullptr;
            const long wanted = std::strtol(text, &end, 10);
            // Trailing text or a number outside 1 to 256 is ignored: "8x" and "300" both fall
            // through to the hardware count.
            if (end != text && *end == '\0' && wanted > 0 && wanted <= 256)
                return static_cast<size_t>(wanted);
        }
        unsigned hardware = std::thread::hardware_concurrency();
        // The count may be 0 when unknown, so it is tested before subtracting to avoid wrapping: 8
        // gives 7, while 0 and 1 give 1.
        return hardware > 1 ? size_t{hardware - 1} : size_t{1};
    }());
    return pool;
}

ThreadPool& ThreadPool::Blocking() {
    static ThreadPool pool(2);
    return pool;
}

bool ThreadPool::Idle() {
    std::lock_guard lock(mutex);
    return jobs.empty() && running == 0;
}

void ThreadPool::Queue(std::function<void()> job) {
    if (!job) {
        return;
    }
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

bool ThreadPool::IsWorkerThread() const noexcept {
    return currentPool == this;
}

void ThreadPool::Work() {
    currentPool = this;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) {
            return;  // stopping, and nothing left to drain
        }
        auto job = std::move(jobs.front());
        jobs.pop_front();
        // Counted under the same lock that removes the job, so Idle cannot return true between
        // taking a job and finishing it.
        ++running;
        lock.unlock();
        try {
            job();
        } catch (...) {
            UnhandledErrors::Report(std::current_exception());
        }
        job = nullptr;  // a job's captures are released outside the lock too
        lock.lock();
        --running;
    }
}

}  // namespace engine
