/*
 * Exercises the awaiters that move coroutines between frames, timers and threads. The fixture ties
 * the process-wide timers to the runner's virtual clock, so delays pass by running frames instead
 * of waiting. Thread pool work and child processes run on real time, so those tests step frames
 * with short real pauses and a bounded number of tries. The download test works without the
 * fixture, against a local HTTP server on its own thread.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Timers.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/AsyncTools/NextFrameHelper.h"
#include "tests/support/TestSupport.h"

using corvela::AsyncTools;

namespace {

/// A fresh engine on the virtual clock, with timers on the same virtual time.
class AsyncToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        corvela::NextFrameHelper::Reset();
        engine::Timers::Shared().SetMode(engine::Timers::Mode::Manual);
        AsyncTools::Initialize(&engineInstance.GetMainQueue());
        corvela::NextFrameHelper::Initialize();
        // The shared manual clock never goes back: this run's virtual time counts from where it stands.
        hook = runner.OnBeforeFrame([base = engine::Timers::Shared().Now()](double seconds) {
            engine::Timers::Shared().AdvanceTo(base + static_cast<int64_t>(seconds * 1000.0));
        });
    }
    void TearDown() override {
        // The hook is dropped first so that it cannot advance the timers any more. The timer mode
        // is shared by the whole process and has to be put back for tests outside this fixture.
        hook = {};
        engine::Timers::Shared().SetMode(engine::Timers::Mode::RealTime);
        corvela::NextFrameHelper::Reset();
    }
    int64_t Frame() { return engineInstance.GetTime().FrameCount(); }

    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    engine::Subscription hook;
};

// Writes its results through references, so the caller's variables must live until the task has
// finished.
engine::Task<> WaitSeconds(float seconds, int64_t& resumedFrame, std::thread::id& thread) {
    co_await AsyncTools::GetAwaiter(seconds);
    resumedFrame = engine::Engine::Current()->GetTime().FrameCount();
    thread = std::this_thread::get_id();
}

TEST_F(AsyncToolsTest, ZeroOrNegativeSecondsResumeInTheNextFrameNeverTheSame) {
    for (float seconds : {0.0f, -1.0f}) {
        int64_t startedIn = -1, resumedIn = -1;
        std::thread::id thread;
        engine::Task<> task;
        // Started from inside Update, so that resuming in the same frame would be possible and
        // would be noticed. The check on startedIn lets only the first frame start a task.
        auto sub = engineInstance.GetLoop().Add(engine::LoopPhase::Update, [&] {
            if (startedIn < 0) {
                startedIn = Frame();
                task = WaitSeconds(seconds, resumedIn, thread);
            }
        });
        runner.RunFrames(1);
        EXPECT_FALSE(task.IsCompleted()) << seconds;
        runner.RunFrames(1);
        EXPECT_TRUE(task.IsCompleted()) << seconds;
        EXPECT_EQ(resumedIn, startedIn + 1) << seconds;
    }
}

// Half a millisecond is above zero, so it takes the timer route and not the next-frame route, yet
// it rounds down to 0 ms.
TEST_F(AsyncToolsTest, SubMillisecondDelayResumesThroughThePostedWorkQueueNotInline) {
    int64_t resumed = -1;
    std::thread::id thread;
    auto task = WaitSeconds(0.0005f, resumed, thread);
    EXPECT_FALSE(task.IsCompleted());  // a zero-millisecond timer never completes inline
    runner.RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(AsyncToolsTest, DelayResumesAfterItsTimeOnTheMainThread) {
    int64_t resumed = -1;
    std::thread::id thread;
    auto task = WaitSeconds(0.5f, resumed, thread);
    runner.RunFrames(20);  // 0.33 s of virtual time
    EXPECT_FALSE(task.IsCompleted());
    // Forty frames are about 0.67 s at 60 frames per second. The delay of 0.5 s ends around frame
    // 30, which is the lower bound checked below.
    runner.RunFrames(20);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_GE(resumed, 30);
}

// Returns the id of the thread it ends on, which the caller compares with its own.
engine::Task<std::thread::id> HopToPoolTwice() {
    co_await AsyncTools::ToThreadPool();
    auto first = std::this_thread::get_id();
    co_await AsyncTools::ToThreadPool();  // already on a worker: no switch
    EXPECT_EQ(std::this_thread::get_id(), first);
    EXPECT_FALSE(AsyncTools::IsMainThread());
    co_await AsyncTools::ToMainThread();
    co_return std::this_thread::get_id();
}

TEST_F(AsyncToolsTest, ThreadSwitchesSwitchOnlyWhenNeeded) {
    bool ranInline = false;
    // The task is not kept, so ranInline can be true on the next line only if the coroutine ran to
    // its end during the call.
    [](bool& ran) -> engine::Task<> {
        co_await AsyncTools::ToMainThread();  // on the main thread already
        ran = true;
    }(ranInline)
                         .Forget();
    EXPECT_TRUE(ranInline);

    auto hop = HopToPoolTwice();
    // The worker runs on real time while frames run on virtual time: step frames with real pauses, bounded.
    for (int i = 0; i < 10000 && !hop.IsCompleted(); ++i) {
        // The way back to the main thread needs running frames, so sleeping alone would never
        // complete the task.
        runner.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(hop.IsCompleted());
    EXPECT_EQ(hop.Result(), std::this_thread::get_id());
}

TEST_F(AsyncToolsTest, OperationAwaiterWaitsAtLeastOneFrameUnlessAlreadyDone) {
    engine::AsyncOperationSource source;
    int64_t resumed = -1;
    auto started = Frame();
    // Coroutine lambdas take what they use as parameters: captures would die with the closure.
    auto task = [](engine::AsyncOperation op, int64_t& resumedIn) -> engine::Task<> {
        co_await AsyncTools::GetAwaiter(op);
        resumedIn = engine::Engine::Current()->GetTime().FrameCount();
    }(source.Operation(), resumed);
    // Completion alone does not resume the waiting task; it continues in the next frame. The
    // second half shows the exception: an operation that is done before the wait begins continues
    // at once.
    source.Complete();  // finishes within the same frame
    EXPECT_FALSE(task.IsCompleted());
    runner.RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumed, started + 1);

    bool immediate = false;
    [](engine::AsyncOperation op, bool& done) -> engine::Task<> {
        co_await AsyncTools::GetAwaiter(op);
        done = true;
    }(source.Operation(), immediate)
                                                     .Forget();
    EXPECT_TRUE(immediate);
}

// A job that queues itself again would otherwise keep the queue busy forever within one frame.
TEST_F(AsyncToolsTest, JobsQueuedWhileTheQueueRunsWaitForTheNextFrame) {
    std::vector<int64_t> frames;
    corvela::NextFrameHelper::Enqueue([&] {
        frames.push_back(Frame());
        corvela::NextFrameHelper::Enqueue([&] { frames.push_back(Frame()); });
    });
    runner.RunFrames(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

// The failure of b neither ends the wait early nor makes the combined task fail. Callers have to
// look at the single tasks for errors.
TEST_F(AsyncToolsTest, WhenAllWaitsForEveryTaskWhateverItsOutcome) {
    engine::TaskCompletionSource<> a, b;
    auto all = AsyncTools::GetAwaiter(std::vector<engine::Task<>>{a.GetTask(), b.GetTask()});
    b.TrySetException(std::make_exception_ptr(std::runtime_error("b failed")));
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult();
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FALSE(all.IsFaulted());
    (void)b.GetTask().Exception();  // observed here, so nothing is reported as unhandled
}

TEST_F(AsyncToolsTest, ProcessExitCode) {
    // The child process ends with code 3, and that code is the task's result, not an error.
    auto task = AsyncTools::GetAwaiter(AsyncTools::Process::Start({"sh", "-c", "exit 3"}));
    for (int i = 0; i < 10000 && !task.IsCompleted(); ++i) {
        runner.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(AsyncToolsTest, WhereAmINamesTheThread) {
    testing_support::LogCapture log;
    // The fixture gives each test a new engine, so two frames from the start make the count
    // exactly 2.
    runner.RunFrames(2);
    AsyncTools::WhereAmI("here");
    EXPECT_TRUE(log->Has(engine::LogLevel::Info, "here: main thread, frame: 2"));
    std::thread([] { AsyncTools::WhereAmI("there"); }).join();
    EXPECT_TRUE(log->Contains("there: background thread, id: "));
}

TEST(AsyncToolsDownload, LoopbackServerBytesAndFailures) {
    httplib::Server server;
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hi there", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop is called, hence the separate thread.
    std::thread serving([&] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto base = "http://127.0.0.1:" + std::to_string(port);

    auto ok = AsyncTools::DownloadAsStringAsync(base + "/hello");
    auto missing = AsyncTools::DownloadAsBytesAsync(base + "/nothing");
    // No frames run here, so the downloads have to finish without the main loop. The wait is
    // limited to about 30 seconds.
    for (int i = 0; i < 3000 && !(ok.IsCompleted() && missing.IsCompleted()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The server is stopped and its thread joined before the fatal checks, since leaving the test
    // with a joinable std::thread would terminate the process.
    server.stop();
    serving.join();
    ASSERT_TRUE(ok.IsCompleted());
    EXPECT_EQ(ok.Result(), "hi there");
    ASSERT_TRUE(missing.IsCompleted());
    // No handler exists for this path, so the server answers 404. The failure is stored in the
    // task and thrown when Result is read.
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_THROW(missing.Result(), std::runtime_error);
}

}  // namespace
