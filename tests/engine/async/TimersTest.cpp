/*
 * Checks timers on two clocks: a manual one that moves when a test advances it, and real time
 * served by a timer thread. On the manual clock callbacks run inside AdvanceTo or AdvanceBy, so
 * order and firing times can be compared exactly. Delay puts a task on top of a timer: with a
 * current SynchronizationContext the resumption is posted there and waits for RunPending, and
 * without one the coroutine continues in the thread that fires the timer. Real-time tests wait
 * with a limit and check only lower bounds on elapsed time.
 */
#include "engine/async/Timers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/SynchronizationContext.h"
#include "tests/engine/async/AsyncTestSupport.h"

namespace {

using engine::Task;
using engine::Timers;
using Trace = std::vector<std::string>;

class ManualTimers : public ::testing::Test {
protected:
    Timers timers{Timers::Mode::Manual};
    Trace fired;

    void StartNamed(int milliseconds, const std::string& name) {
        // The name is captured by value because the callback runs after this function has
        // returned. Now() is read at the firing, so an entry shows the clock as the callback saw
        // it.
        timers.Start(milliseconds,
                     [this, name] { fired.push_back(name + "@" + std::to_string(timers.Now())); });
    }
};

TEST_F(ManualTimers, FireInDueOrderThenStartOrderEachAtItsOwnTime) {
    StartNamed(30, "c");
    StartNamed(10, "a");
    StartNamed(20, "b");
    StartNamed(10, "a2");
    StartNamed(-5, "negative");
    timers.AdvanceTo(25);
    // One call moves the clock to 25, yet each callback sees its own due time. A negative delay
    // counts as 0, and a and a2, both due at 10, keep their start order.
    EXPECT_EQ(fired, (Trace{"negative@0", "a@10", "a2@10", "b@20"}));
    EXPECT_EQ(timers.Now(), 25);
    EXPECT_EQ(timers.Pending(), 1u);
    // 25 + 5 = 30 reaches c's due time exactly, and a timer due at the target itself fires.
    timers.AdvanceBy(5);
    EXPECT_EQ(fired.back(), "c@30");
    EXPECT_EQ(timers.Pending(), 0u);
}

TEST_F(ManualTimers, ZeroDelayNeverFiresInsideStart) {
    StartNamed(0, "zero");
    EXPECT_TRUE(fired.empty());
    // Advancing by 0 is allowed and fires what is already due.
    timers.AdvanceBy(0);
    EXPECT_EQ(fired, (Trace{"zero@0"}));
}

TEST_F(ManualTimers, TimersStartedByCallbacksCountFromTheirFiringTime) {
    timers.Start(10, [this] {
        StartNamed(5, "inner-due-15");
        StartNamed(50, "inner-due-60");
    });
    // The outer timer fires at 10, so the inner ones are due at 10 + 5 = 15 and 10 + 50 = 60. The
    // first falls within this same advance and must fire in it; counted from the target of 20 it
    // would be due at 25.
    timers.AdvanceTo(20);
    EXPECT_EQ(fired, (Trace{"inner-due-15@15"}));
    timers.AdvanceTo(60);
    EXPECT_EQ(fired.back(), "inner-due-60@60");
}

TEST_F(ManualTimers, CancelStopsOnlyAPendingTimer) {
    auto cancelled = timers.Start(10, [this] { fired.push_back("cancelled"); });
    auto kept = timers.Start(10, [this] { fired.push_back("kept"); });
    EXPECT_TRUE(cancelled.IsPending());
    EXPECT_TRUE(cancelled.Cancel());
    // Cancel answers whether this very call stopped the timer, so a repeated call gives false, as
    // does one after the firing.
    EXPECT_FALSE(cancelled.Cancel());
    EXPECT_FALSE(cancelled.IsPending());
    timers.AdvanceTo(10);
    EXPECT_EQ(fired, (Trace{"kept"}));
    EXPECT_FALSE(kept.Cancel()) << "already fired";
    // A default-constructed handle belongs to no timer, and cancelling it is a harmless false.
    EXPECT_FALSE(engine::TimerHandle().Cancel());
}

TEST_F(ManualTimers, ACallbackCanCancelALaterTimerDueAtTheSameTime) {
    engine::TimerHandle second;
    // Captures second by reference because it is assigned only on the next line; by the time this
    // fires it holds the real handle. Collecting all timers due at 10 and running them without
    // another look would still fire the cancelled one.
    timers.Start(10, [&] { second.Cancel(); });
    second = timers.Start(10, [this] { fired.push_back("second"); });
    timers.AdvanceTo(10);
    EXPECT_TRUE(fired.empty());
}

TEST_F(ManualTimers, FailingCallbackIsReportedAndLaterTimersStillFire) {
    async_test::CapturedErrors reported;
    timers.Start(1, [] { throw std::runtime_error("timer failed"); });
    StartNamed(2, "later");
    timers.AdvanceTo(2);
    EXPECT_EQ(fired, (Trace{"later@2"}));
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"timer failed"}));
}

TEST_F(ManualTimers, MisuseFailsLoudly) {
    timers.AdvanceTo(100);
    EXPECT_THROW(timers.AdvanceTo(99), std::invalid_argument);
    EXPECT_THROW(timers.AdvanceBy(-1), std::invalid_argument);
    // An empty callback is refused when the timer is started, where the caller can see it, and not
    // at the firing.
    EXPECT_THROW(timers.Start(1, nullptr), std::invalid_argument);
    // A default-constructed Timers follows real time, which cannot be advanced by hand.
    Timers realTime;
    EXPECT_THROW(realTime.AdvanceTo(1), std::logic_error);
}

TEST(Timers, DestructionDropsPendingTimersAndHandlesStaySafe) {
    auto witness = std::make_shared<int>(0);
    std::weak_ptr<int> watch = witness;
    engine::TimerHandle handle;
    {
        Timers timers(Timers::Mode::Manual);
        // After the move the callback owns the only strong reference, so watch expires when the
        // callback is destroyed. The handle is declared outside the block and outlives the timers
        // it came from.
        handle = timers.Start(10, [witness = std::move(witness)] { ++*witness; });
    }
    EXPECT_TRUE(watch.expired()) << "the callback was released without firing";
    EXPECT_FALSE(handle.IsPending());
    EXPECT_FALSE(handle.Cancel());
}

TEST(Timers, RealTimeFiresOnTheTimerThreadNeverEarlyNeverInsideStart) {
    Timers timers;
    struct Firing {
        std::thread::id thread;
        bool startHadReturned;
        std::chrono::steady_clock::duration waited;
    };
    for (int milliseconds : {0, 5, 40}) {
        SCOPED_TRACE(milliseconds);
        std::promise<Firing> fired;
        // The callback waits for Start to return: a Start that ran the callback, or waited for it, would
        // never return, and the wait below times out instead of passing on a lucky schedule.
        std::promise<void> returned;
        auto startReturned = returned.get_future().share();
        // Taken before Start, so the measured wait covers the full delay; a later reading could
        // make a punctual timer look early.
        auto started = std::chrono::steady_clock::now();
        timers.Start(milliseconds, [&, startReturned] {
            const auto waited = std::chrono::steady_clock::now() - started;
            const bool hadReturned =
                startReturned.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            fired.set_value({std::this_thread::get_id(), hadReturned, waited});
        });
        // Reached only once Start has returned. The callback waits up to 5 seconds for this and
        // passes on whether it came.
        returned.set_value();
        auto result = fired.get_future();
        ASSERT_TRUE(async_test::Ready(result));
        auto firing = result.get();
        EXPECT_NE(firing.thread, std::this_thread::get_id());
        EXPECT_TRUE(firing.startHadReturned);
        // Only a lower bound: a busy machine may fire late, a correct timer never fires early.
        EXPECT_GE(firing.waited, std::chrono::milliseconds(milliseconds));
    }
}

TEST(Timers, SwitchingClocksKeepsTheRemainingWait) {
    Timers timers(Timers::Mode::RealTime);
    std::atomic<bool> fired{false};
    timers.Start(60 * 60 * 1000, [&] { fired = true; });
    timers.SetMode(Timers::Mode::Manual);
    // Of the hour started in real time, 50 minutes pass on the manual clock, which leaves about
    // 10. A switch that lost the remaining wait and made the timer due at once would fire it here.
    timers.AdvanceBy(int64_t{50} * 60 * 1000);
    EXPECT_FALSE(fired);
    // 50 + 10 = 60 minutes covers the whole delay; the little real time spent before the switch
    // can only shorten the rest.
    timers.AdvanceBy(int64_t{10} * 60 * 1000);
    EXPECT_TRUE(fired);

    // Back to real time: a timer with 10 ms left on the manual clock fires on the timer thread.
    std::promise<void> realFired;
    timers.Start(20, [&] { realFired.set_value(); });
    timers.AdvanceBy(10);
    timers.SetMode(Timers::Mode::RealTime);
    auto result = realFired.get_future();
    EXPECT_TRUE(async_test::Ready(result));
}

// --- Delay ---

Task<> DelayAndRecord(int milliseconds, Timers* timers, Trace* trace, std::thread::id* resumedOn) {
    trace->push_back("waiting");
    co_await engine::Delay(milliseconds, *timers);
    trace->push_back("resumed");
    *resumedOn = std::this_thread::get_id();
}

// Makes a MainThreadQueue the current context for each test and puts the earlier one back
// afterwards. Without that, the context would stay set after the queue is destroyed, and the later
// test that needs no context would fail.
class DelayOnMainThread : public ::testing::Test {
protected:
    engine::MainThreadQueue mainQueue;
    // Read while the fixture is constructed, before SetUp installs the queue.
    engine::SynchronizationContext* previous = engine::SynchronizationContext::Current();

    void SetUp() override { engine::SynchronizationContext::SetCurrent(&mainQueue); }
    void TearDown() override { engine::SynchronizationContext::SetCurrent(previous); }
};

TEST_F(DelayOnMainThread, ResumesOnlyWhenPostedWorkRuns) {
    for (int milliseconds : {0, 16}) {
        SCOPED_TRACE(milliseconds);
        Timers timers(Timers::Mode::Manual);
        Trace trace;
        std::thread::id resumedOn;
        auto task = DelayAndRecord(milliseconds, &timers, &trace, &resumedOn);
        // Nothing is posted before the clock is advanced, not even for a delay of 0.
        EXPECT_EQ(mainQueue.RunPending(), 0u);
        timers.AdvanceBy(milliseconds);
        EXPECT_EQ(trace, (Trace{"waiting"})) << "the timer firing only posts";
        EXPECT_EQ(mainQueue.Pending(), 1u);
        mainQueue.RunPending();
        EXPECT_EQ(trace, (Trace{"waiting", "resumed"}));
        EXPECT_TRUE(task.IsCompleted());
    }
}

TEST_F(DelayOnMainThread, RealTimeTimerPostsBackToTheStartingContext) {
    Timers timers;
    Trace trace;
    std::thread::id resumedOn;
    auto task = DelayAndRecord(1, &timers, &trace, &resumedOn);
    // Bounded wait for the timer thread to post; the coroutine must not have moved on by itself.
    auto deadline = std::chrono::steady_clock::now() + async_test::Patience;
    while (mainQueue.Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(mainQueue.Pending(), 1u);
    EXPECT_FALSE(task.IsCompleted());
    mainQueue.RunPending();
    EXPECT_TRUE(task.IsCompleted());
    // The timer fired on another thread, but the coroutine resumed in RunPending and therefore on
    // this one.
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(Delay, WithoutAContextCompletesOnTheTimersThread) {
    // With a context set, the resumption would be posted to it, and the task would still be
    // unfinished after the join.
    ASSERT_EQ(engine::SynchronizationContext::Current(), nullptr);
    Timers timers(Timers::Mode::Manual);
    Trace trace;
    std::thread::id resumedOn;
    auto task = DelayAndRecord(5, &timers, &trace, &resumedOn);
    // On the manual clock, the thread that advances is the one that fires the timers, so the
    // driver resumes the coroutine. The join makes its writes visible to the checks below.
    std::thread driver([&] { timers.AdvanceTo(5); });
    driver.join();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_NE(resumedOn, std::this_thread::get_id()) << "continued inside the driver's AdvanceTo";
}

}  // namespace
