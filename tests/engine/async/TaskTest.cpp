/*
 * Checks how tasks drive coroutines: a coroutine starts inside the call that creates it, suspends
 * on an unfinished task and is resumed by whoever completes that task. Many tests use a
 * TaskCompletionSource as a gate, which turns the moment of resumption into a plain call, and
 * record steps in a Trace whose order is compared afterwards. Failure tests look at what reaches
 * the unhandled-error handler through CapturedErrors, which must be alive before the last handle
 * to a failed task goes. The tests near the end use real threads for races, resumption threads and
 * blocking waits.
 */
#include "engine/async/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "tests/engine/async/AsyncTestSupport.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using Trace = std::vector<std::string>;

// The trace and thread id are written through pointers, so both must outlive the coroutine. If the
// source fails, co_await throws and the rest is skipped: no "resumed" entry appears and resumedOn
// keeps its old value.
Task<int> AwaitAndRecord(Task<int> source, Trace* trace, std::thread::id* resumedOn) {
    trace->push_back("awaiting");
    int value = co_await source;
    trace->push_back("resumed " + std::to_string(value));
    *resumedOn = std::this_thread::get_id();
    co_return value * 2;
}

TEST(Task, ContinuationRunsInlineInsideTheCompletingCall) {
    TaskCompletionSource<int> source;
    Trace trace;
    std::thread::id resumedOn;
    auto task = AwaitAndRecord(source.GetTask(), &trace, &resumedOn);
    EXPECT_EQ(trace, (Trace{"awaiting"}));
    EXPECT_FALSE(task.IsCompleted());

    // The waiter runs to its end inside this call, so "resumed 21" is recorded before the next
    // line and its task already holds 21 * 2 = 42.
    source.SetResult(21);
    trace.push_back("SetResult returned");

    EXPECT_EQ(trace, (Trace{"awaiting", "resumed 21", "SetResult returned"}));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
}

Task<int> AwaitTwoDone(Trace* trace) {
    int value = co_await Task<int>::FromResult(5);
    co_await Task<>::Completed();
    trace->push_back("past both waits");
    co_return value;
}

TEST(Task, AwaitingACompletedTaskDoesNotSuspend) {
    Trace trace;
    auto task = AwaitTwoDone(&trace);
    // Eagerly started and never suspended: everything already ran inside the call.
    EXPECT_EQ(trace, (Trace{"past both waits"}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 5);
}

// A sequence of three coroutines: the innermost fails, the middle one lets the failure through, the
// outermost catches it. The failure either happens before the first wait or arrives later from a source.
Task<int> Innermost(Task<> gate, bool failBeforeWaiting) {
    // A throw here still ends up in the returned task instead of leaving the call, because the
    // co_await below makes the whole function a coroutine.
    if (failBeforeWaiting) {
        throw std::runtime_error("inner failed");
    }
    co_await gate;
    throw std::runtime_error("inner failed");
}

// Has no handler, so the failure leaves at the co_await, skips the write to afterInner and becomes
// the failure of this coroutine's own task.
Task<int> Middle(Task<> gate, bool failBeforeWaiting, bool* afterInner) {
    int value = co_await Innermost(std::move(gate), failBeforeWaiting);
    *afterInner = true;
    co_return value;
}

Task<std::string> Outer(Task<> gate, bool failBeforeWaiting, bool* afterInner) {
    try {
        co_await Middle(std::move(gate), failBeforeWaiting, afterInner);
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "not caught";
}

TEST(Task, FailuresTravelUpThroughAwaitChains) {
    for (bool failBeforeWaiting : {true, false}) {
        SCOPED_TRACE(failBeforeWaiting ? "fails at once" : "fails after a wait");
        async_test::CapturedErrors reported;
        TaskCompletionSource<> gate;
        bool afterInner = false;
        auto task = Outer(gate.GetTask(), failBeforeWaiting, &afterInner);
        // In the first round the chain has already finished and nobody waits on the gate. In the
        // second, this call resumes Innermost, and the failure passes through all three coroutines
        // before it returns.
        gate.TrySetResult();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_EQ(task.Result(), "caught: inner failed");
        EXPECT_FALSE(afterInner);
        EXPECT_EQ(reported.Count(), 0u) << "a failure that was awaited is observed";
    }
}

TEST(Task, FailureOfASourceReachesTheAwaitingCoroutine) {
    TaskCompletionSource<int> source;
    Trace trace;
    std::thread::id resumedOn;
    auto task = AwaitAndRecord(source.GetTask(), &trace, &resumedOn);
    source.TrySetException(std::make_exception_ptr(std::out_of_range("no such level")));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::out_of_range);
    EXPECT_EQ(trace, (Trace{"awaiting"}));
}

// Records its own destruction. Moving sets the source's trace to null, so the temporaries left
// behind on the way into a coroutine frame stay silent and each marker gives one entry.
struct Marker {
    Trace* trace;
    std::string name;
    Marker(Trace* t, std::string n) : trace(t), name(std::move(n)) {}
    Marker(Marker&& other) noexcept
        : trace(std::exchange(other.trace, nullptr)), name(std::move(other.name)) {}
    ~Marker() {
        if (trace) {
            trace->push_back(name + " destroyed");
        }
    }
};

// The argument is moved into the coroutine frame and the local is built there, so both survive the
// suspension and die only with the frame.
Task<> WithLocalsAndArguments([[maybe_unused]] Marker argument, Task<> gate, Trace* trace) {
    Marker local(trace, "local");
    co_await gate;
}

Task<> Waiter(Task<> inner, Trace* trace) {
    co_await inner;
    trace->push_back("waiter continued");
}

TEST(Task, FrameIsGoneBeforeContinuationsRun) {
    Trace trace;
    TaskCompletionSource<> gate;
    auto waiter = Waiter(WithLocalsAndArguments(Marker(&trace, "argument"), gate.GetTask(), &trace), &trace);
    EXPECT_TRUE(trace.empty());
    gate.SetResult();
    // Locals are destroyed before parameters, and both before the waiter resumes. A waiter can
    // therefore count on the awaited coroutine having released what it held.
    EXPECT_EQ(trace, (Trace{"local destroyed", "argument destroyed", "waiter continued"}));
    EXPECT_TRUE(waiter.IsCompleted());
}

TEST(Task, SeveralWaitersContinueInTheOrderTheyStartedWaiting) {
    TaskCompletionSource<> gate;
    Trace trace;
    auto shared = gate.GetTask();
    // Callbacks and awaiting coroutines are registered alternately, so an implementation that kept
    // a separate order for each kind would fail the comparison below.
    shared.OnCompleted([&] { trace.push_back("callback 1"); });
    auto first = Waiter(shared, &trace);
    shared.OnCompleted([&] { trace.push_back("callback 2"); });
    auto second = Waiter(shared, &trace);
    gate.SetResult();
    EXPECT_EQ(trace, (Trace{"callback 1", "waiter continued", "callback 2", "waiter continued"}));
}

TEST(Task, OnCompletedRunsAtOnceWhenAlreadyComplete) {
    bool ran = false;
    Task<>::Completed().OnCompleted([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Task, ThrowingCallbackIsReportedAndLaterContinuationsStillRun) {
    async_test::CapturedErrors reported;
    TaskCompletionSource<> gate;
    auto task = gate.GetTask();
    bool laterRan = false;
    task.OnCompleted([] { throw std::runtime_error("callback failed"); });
    task.OnCompleted([&] { laterRan = true; });
    // A callback has no task of its own to carry its exception, so the exception goes to the
    // unhandled-error handler. Letting it out of SetResult would hand it to the completer and skip
    // the later continuation.
    EXPECT_NO_THROW(gate.SetResult());
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"callback failed"}));
}

Task<std::unique_ptr<int>> MakeBox(Task<> gate) {
    co_await gate;
    co_return std::make_unique<int>(7);
}

Task<int> Unbox(Task<> gate) {
    // The awaited task is a temporary that nobody else can read, so its result may be moved out. A
    // copy would not compile for unique_ptr.
    std::unique_ptr<int> box = co_await MakeBox(std::move(gate));
    co_return *box;
}

TEST(Task, MoveOnlyResultsMoveOutOfATemporaryTask) {
    TaskCompletionSource<> gate;
    auto task = Unbox(gate.GetTask());
    gate.SetResult();
    EXPECT_EQ(task.Result(), 7);
}

TEST(Task, ResultsOfANamedTaskStayForEveryReader) {
    auto named = Task<std::string>::FromResult("level 3");
    // The parameter is a second handle to the same task. Although it is awaited as an rvalue, the
    // string must not be taken away, since named can still read it.
    auto reader = [](Task<std::string> task) -> Task<std::string> { co_return co_await std::move(task); };
    EXPECT_EQ(reader(named).Result(), "level 3");
    EXPECT_EQ(named.Result(), "level 3") << "another handle still holds the result";
}

TEST(Task, MisuseFailsLoudly) {
    TaskCompletionSource<int> pending;
    auto task = pending.GetTask();
    // Result() does not block on an unfinished task, it throws; waiting is left to co_await, Wait
    // or WaitFor.
    EXPECT_THROW(task.Result(), std::logic_error);
    // Unlike Result(), Exception() accepts an unfinished task and answers null, so null alone does
    // not mean success.
    EXPECT_EQ(task.Exception(), nullptr);

    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW(empty.IsCompleted(), std::logic_error);
    // Forget gives up the handle, which leaves task as invalid as the default-constructed one
    // above.
    task.Forget();
    EXPECT_FALSE(task.IsValid());
    EXPECT_THROW(Task<>::FromException(nullptr).Forget(), std::invalid_argument);
}

TEST(Task, ReadyMadeTasks) {
    EXPECT_EQ(Task<int>::FromResult(3).Result(), 3);
    EXPECT_TRUE(Task<>::Completed().IsCompleted());
    auto failed = Task<int>::FromException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

// --- failures nobody observes ---

class UnobservedFailures : public ::testing::Test {
protected:
    // As a fixture member it is installed before the test body and removed after the body's locals
    // are gone, so failures reported while those are destroyed are still captured.
    async_test::CapturedErrors reported;
};

Task<> FailAfter(Task<> gate, std::string message) {
    co_await gate;
    throw std::runtime_error(message);
}

Task<> FailAtOnce() {
    throw std::runtime_error("failed at once");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself and no task would be returned.
    co_return;
}

TEST_F(UnobservedFailures, DetachedTaskIsReportedOnceAtTheFailure) {
    TaskCompletionSource<> gate;
    // The only handle goes while the coroutine is suspended. The coroutine stays alive on the
    // gate, and since nobody can observe its failure any more, the report comes as soon as it
    // throws.
    FailAfter(gate.GetTask(), "detached failed").Forget();
    EXPECT_EQ(reported.Count(), 0u);
    gate.SetResult();
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"detached failed"}));
}

TEST_F(UnobservedFailures, TaskFailingBeforeItsFirstWaitIsReportedWhenDropped) {
    {
        // The block ends the life of the only handle, and that is the moment of the report: until
        // then the holder could still observe the failure.
        auto task = FailAtOnce();
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_EQ(reported.Count(), 0u) << "the caller still holds the task";
    }
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"failed at once"}));
}

TEST_F(UnobservedFailures, ReportedWhenTheLastOfSeveralHandlesGoes) {
    TaskCompletionSource<> gate;
    auto task = FailAfter(gate.GetTask(), "held failed");
    auto copy = task;
    // The move takes over copy's share, which leaves two handles that count: task and moved. If
    // copy still held on, the final Forget would not bring the report.
    auto moved = std::move(copy);
    gate.SetResult();
    EXPECT_TRUE(task.IsFaulted()) << "looking at the state is not observing the failure";
    task = Task<>();
    EXPECT_EQ(reported.Count(), 0u);
    moved.Forget();
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"held failed"}));
}

TEST_F(UnobservedFailures, FailedSourceWithoutAnyTaskHandleIsReportedAtOnce) {
    TaskCompletionSource<int> source;
    // The source stays alive but does not count as an observer. With the task handle gone,
    // cancelling it is reported without waiting for the source to be destroyed.
    source.GetTask().Forget();
    source.TrySetCanceled();
    EXPECT_EQ(reported.Count(), 1u);
}

TEST_F(UnobservedFailures, ObservedFailuresAreNeverReported) {
    // Each observer uses one way of looking at a failure. Three observers times two origins, a
    // coroutine and FromException, give six runs, each with a fresh task.
    const std::vector<std::pair<std::string, std::function<void(Task<>&)>>> observers = {
        {"Result()", [](Task<>& t) { EXPECT_THROW(t.Result(), std::runtime_error); }},
        {"Exception()", [](Task<>& t) { EXPECT_NE(t.Exception(), nullptr); }},
        {"co_await",
         [](Task<>& t) {
             // The task is passed as a parameter, which lives in the coroutine frame, and not
             // captured, as captures would live in the lambda object.
             auto catcher = [](Task<> inner) -> Task<> {
                 try {
                     co_await inner;
                 } catch (const std::runtime_error&) {
                 }
             };
             EXPECT_FALSE(catcher(t).IsFaulted());
         }},
    };
    for (bool readyMade : {false, true}) {
        for (const auto& [name, observe] : observers) {
            SCOPED_TRACE(name + (readyMade ? " of FromException" : " of a coroutine"));
            TaskCompletionSource<> gate;
            {
                // The task gets its own block because a missed observation would show only when
                // the last handle goes; the count is checked after that.
                auto task = readyMade
                                ? Task<>::FromException(std::make_exception_ptr(std::runtime_error("x")))
                                : FailAfter(gate.GetTask(), "observed");
                gate.SetResult();
                observe(task);
            }
            EXPECT_EQ(reported.Count(), 0u);
        }
    }
}

TEST_F(UnobservedFailures, ReadyMadeFailureIsReportedWhenDropped) {
    auto failed = Task<int>::FromException(std::make_exception_ptr(std::runtime_error("ready-made")));
    EXPECT_EQ(reported.Count(), 0u);
    failed.Forget();
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"ready-made"}));
}

// --- threads ---

TEST(TaskThreads, ContinuationRunsOnTheThreadThatCompletes) {
    TaskCompletionSource<int> source;
    Trace trace;
    std::thread::id resumedOn;
    auto task = AwaitAndRecord(source.GetTask(), &trace, &resumedOn);
    std::thread::id completer;
    std::thread worker([&] {
        completer = std::this_thread::get_id();
        source.SetResult(1);
    });
    // Joining also orders the worker's writes to completer, resumedOn and trace before the reads
    // below, which take no lock.
    worker.join();
    EXPECT_EQ(resumedOn, completer);
    EXPECT_EQ(task.Result(), 2);
}

TEST(TaskThreads, RacingCompletionsAndWaitersEachHappenExactlyOnce) {
    constexpr int rounds = 200;
    constexpr int completers = 4;
    for (int round = 0; round < rounds; ++round) {
        TaskCompletionSource<int> source;
        std::atomic<int> wins{0};
        std::atomic<int> continued{0};
        std::vector<Task<>> waiters;
        std::vector<std::thread> threads;
        for (int i = 0; i < completers; ++i) {
            // The threads offer the values 0 to 3 and the source accepts one of them, so wins must
            // end at 1 whichever thread comes first.
            threads.emplace_back([&, i] {
                if (source.TrySetResult(i)) {
                    wins.fetch_add(1);
                }
            });
        }
        // Registration races with completion: each waiter must continue once, whichever side wins.
        for (int i = 0; i < 4; ++i) {
            // The lambda object dies at the end of this statement while its coroutine may still be
            // suspended. It therefore captures nothing: the task and the counter's address are
            // parameters, which are kept in the frame.
            waiters.push_back([](Task<int> t, std::atomic<int>* count) -> Task<> {
                co_await t;
                count->fetch_add(1);
            }(source.GetTask(), &continued));
        }
        // A waiter continues either in the winning completer or at once in this thread, so after
        // the joins the counters are final.
        for (auto& t : threads) {
            t.join();
        }
        ASSERT_EQ(wins.load(), 1);
        ASSERT_EQ(continued.load(), 4);
        for (auto& w : waiters) {
            ASSERT_TRUE(w.IsCompleted());
        }
    }
}

TEST(TaskThreads, FailureRacingTheLastHandleIsReportedExactlyOnce) {
    async_test::CapturedErrors reported;
    constexpr int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        TaskCompletionSource<> source;
        auto task = source.GetTask();
        // Moving the handle into the thread leaves none here. If Forget comes first, the failure
        // is reported when it is set; if it comes second, Forget brings the report. Both orders
        // give one report a round, 300 in all.
        std::thread dropper([t = std::move(task)]() mutable { t.Forget(); });
        source.TrySetException(std::make_exception_ptr(std::runtime_error("raced")));
        dropper.join();
    }
    EXPECT_EQ(reported.Count(), static_cast<size_t>(rounds));
}

}  // namespace

TEST(TaskBlocking, WaitingBlocksUntilAnotherThreadCompletesAndGivesUpAfterItsTimeout) {
    engine::TaskCompletionSource<int> source;
    const auto task = source.GetTask();
    // A timeout only ends the wait. The task stays usable, and the same handle is waited on again
    // below.
    EXPECT_FALSE(task.WaitFor(std::chrono::milliseconds(20))) << "nobody completes it";

    std::thread completer([&source] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.SetResult(7);
    });
    // The 60 seconds are a ceiling: the wait ends once the completer sets 7, after about 20 ms.
    EXPECT_TRUE(task.WaitFor(std::chrono::seconds(60)));
    EXPECT_EQ(task.Result(), 7);
    completer.join();

    engine::TaskCompletionSource<> late;
    const auto pending = late.GetTask();
    std::thread lateCompleter([&late] { late.SetResult(); });
    // Wait has no time limit. The completer may run before or during the call, and both must let
    // it return.
    pending.Wait();
    EXPECT_TRUE(pending.IsCompleted());
    lateCompleter.join();
}
