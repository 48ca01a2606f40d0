/*
 * Checks that queued jobs run on the pool's workers, that a throwing job leaves its worker usable,
 * that destruction drains the queue, and that RunOnThreadPool turns a callable into a task. Jobs
 * signal through promises, and tests wait on them with a time limit, so a lost job shows up as a
 * failed assertion. Where the order of jobs matters, the pool has a single worker.
 */
#include "engine/async/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/engine/async/AsyncTestSupport.h"

namespace {

using engine::Task;
using engine::ThreadPool;

TEST(ThreadPool, RunsEveryJobOnItsWorkers) {
    ThreadPool pool(3);
    EXPECT_EQ(pool.ThreadCount(), 3u);
    EXPECT_FALSE(pool.IsWorkerThread());
    constexpr int jobs = 200;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    int ran = 0;
    bool allOnWorkers = true;
    std::promise<void> done;
    for (int i = 0; i < jobs; ++i) {
        pool.Queue([&] {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
            allOnWorkers = allOnWorkers && pool.IsWorkerThread();
            if (++ran == jobs) {
                done.set_value();
            }
        });
    }
    auto finished = done.get_future();
    ASSERT_TRUE(async_test::Ready(finished));
    // The last job sets done while it still holds the mutex, so taking the mutex here waits until
    // that job has let go of the shared values.
    std::lock_guard lock(mutex);
    EXPECT_TRUE(allOnWorkers);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
    // One quick worker may take many jobs, so only the upper bound is certain.
    EXPECT_LE(threads.size(), 3u);
}

TEST(ThreadPool, DestructionRunsWhatIsStillQueuedThenJoins) {
    std::atomic<int> ran{0};
    {
        ThreadPool pool(1);
        std::promise<void> release;
        auto gate = release.get_future().share();
        // Blocks the only worker, so none of the 50 jobs starts before all are queued. The job
        // keeps its own copy of the shared future because gate is destroyed before the pool.
        pool.Queue([gate] { gate.wait(); });
        for (int i = 0; i < 50; ++i) {
            pool.Queue([&pool, &ran] {
                ran.fetch_add(1);
                // Work queued by a draining job is still run.
                if (ran.load() == 1) {
                    pool.Queue([&ran] { ran.fetch_add(100); });
                }
            });
        }
        release.set_value();
    }
    // The 50 jobs add 1 each. The first one sees ran at 1 and queues a further job that adds 100,
    // which gives 50 + 100 = 150.
    EXPECT_EQ(ran.load(), 150);
}

TEST(ThreadPool, JobFailureIsReportedAndTheWorkerCarriesOn) {
    async_test::CapturedErrors reported;
    // With one worker, the second job can run only if the thread survived the first, and the
    // report is already in when it signals.
    ThreadPool pool(1);
    pool.Queue([] { throw std::runtime_error("job failed"); });
    std::promise<void> after;
    pool.Queue([&] { after.set_value(); });
    auto carriedOn = after.get_future();
    ASSERT_TRUE(async_test::Ready(carriedOn));
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"job failed"}));
}

TEST(ThreadPool, SharedPoolLeavesOneHardwareThreadFree) {
    unsigned hardware = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is unknown. Both 0 and 1 give one worker,
    // while 8 gives 7.
    EXPECT_EQ(ThreadPool::Shared().ThreadCount(), hardware > 1 ? hardware - 1 : 1u);
    EXPECT_EQ(&ThreadPool::Shared(), &ThreadPool::Shared());
}

Task<int> SquareOnPool(ThreadPool* pool, int value, bool* resumedOnWorker, std::shared_future<void> gate) {
    // The job waits for the gate, so the caller is surely suspended before the result arrives. The job is a
    // named local: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
    auto job = [value, gate] {
        gate.wait();
        return value * value;
    };
    auto pending = engine::RunOnThreadPool(std::move(job), *pool);
    int squared = co_await pending;
    *resumedOnWorker = pool->IsWorkerThread();
    co_return squared;
}

TEST(RunOnThreadPool, CompletesOnTheWorkerAndTheWaiterContinuesThere) {
    ThreadPool pool(2);
    bool resumedOnWorker = false;
    std::promise<void> open;
    auto task = SquareOnPool(&pool, 9, &resumedOnWorker, open.get_future().share());
    open.set_value();
    std::promise<void> done;
    // Runs at once in this thread if the task is already complete, otherwise on the worker; done
    // is set once either way.
    task.OnCompleted([&] { done.set_value(); });
    auto finished = done.get_future();
    ASSERT_TRUE(async_test::Ready(finished));
    EXPECT_EQ(task.Result(), 81);
    EXPECT_TRUE(resumedOnWorker);
}

TEST(RunOnThreadPool, FailureFaultsTheTaskAndMoveOnlyWorkIsAccepted) {
    ThreadPool pool(1);
    auto failing = engine::RunOnThreadPool([]() -> int { throw std::runtime_error("worker failed"); }, pool);
    auto owned = std::make_unique<int>(5);
    // The lambda owns a unique_ptr and cannot be copied, so a job store that needs copyable
    // callables, such as std::function, would not accept it.
    auto moveOnly = engine::RunOnThreadPool([p = std::move(owned)] { return *p; }, pool);
    std::promise<void> done;
    moveOnly.OnCompleted([&] { done.set_value(); });
    auto finished = done.get_future();
    ASSERT_TRUE(async_test::Ready(finished));  // one worker: the failing job ran first
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_EQ(moveOnly.Result(), 5);
}

}  // namespace
