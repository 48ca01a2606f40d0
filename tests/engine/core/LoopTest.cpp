/*
 * Drives the engine's frame loop with a headless runner whose virtual clock moves by a fixed
 * amount per frame, so frame numbers, elapsed time and fixed-step counts can be checked as exact
 * values. Loop callbacks and Recorder components write into one shared journal, and comparing its
 * text with an expected string shows how the two interleave within a frame. Other cases cover
 * callback order, exceptions, time scale, frame hooks, quitting and nested frames. The last test
 * uses an Application on its own, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

using core_tests::Journal;
using core_tests::Recorder;
using engine::GameObject;
using engine::LoopPhase;

namespace {

class Loop : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    Journal journal;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, 0.05};  // one or two fixed steps per frame
    // Declared last so it is destroyed first: the callbacks registered by Track go away while
    // `journal` and `engine`, which they use, still exist.
    std::vector<engine::Subscription> subscriptions;

    // Journals "loop.<phase name>" whenever the phase runs. The subscription is stored because a
    // callback stops with its subscription.
    void Track(LoopPhase phase, int order = 0) {
        subscriptions.push_back(engine.GetLoop().Add(
            phase, [this, phase] { journal.Add(std::string("loop.") + engine::LoopPhaseName(phase)); },
            order));
    }
};

TEST_F(Loop, PhasesRunInFrameOrderWithComponentsBeforeCallbacks) {
    // Registers the phases from last to first, so the expected order cannot come from registration
    // order.
    for (int p = static_cast<int>(engine::LoopPhaseCount) - 1; p >= 0; --p) Track(static_cast<LoopPhase>(p));
    auto object = GameObject::Create("Object");
    object->AddComponent<Recorder>(journal, "c");
    engine.GetMainQueue().Post([this] { journal.Add("posted"); });
    // Drops whatever the setup journaled, so the text below holds just the events of one frame.
    journal.Clear();

    runner.Step();  // 0.05 s: two fixed steps of 0.02
    // Start comes once, before the first fixed step. Each fixed step runs the component and then
    // the callbacks, so the pair appears twice, and 0.01 s of the frame is left over.
    EXPECT_EQ(journal.Text(),
              "loop.Input c.Start c.FixedUpdate loop.FixedUpdate c.FixedUpdate loop.FixedUpdate c.Update "
              "loop.Update "
              "loop.Routines loop.NextFrame posted loop.PostedWork c.LateUpdate loop.LateUpdate "
              "loop.EndOfFrameDestroy loop.Render");
}

TEST_F(Loop, CallbacksRunByOrderThenRegistrationAndStopWithTheirSubscription) {
    std::string calls;
    auto b = engine.GetLoop().Add(LoopPhase::Update, [&] { calls += "b"; });
    // `a` is registered second but has order -10, so it runs before `b` and `c`, which share order
    // 0 and keep their registration order.
    auto a = engine.GetLoop().Add(
        LoopPhase::Update, [&] { calls += "a"; }, -10);
    auto c = engine.GetLoop().Add(LoopPhase::Update, [&] { calls += "c"; });
    engine::Subscription added;
    auto adder = engine.GetLoop().Add(LoopPhase::Update, [&] {
        // The check keeps this callback, which runs every frame, from registering "n" again. Order
        // -20 puts "n" ahead of `a` from the second frame on.
        if (!added.IsConnected())
            added = engine.GetLoop().Add(
                LoopPhase::Update, [&] { calls += "n"; }, -20);
    });
    runner.Step();
    EXPECT_EQ(calls, "abc") << "a callback added during the phase waits for the next run";
    calls.clear();
    runner.Step();
    EXPECT_EQ(calls, "nabc");
    calls.clear();
    b.Reset();
    runner.Step();
    EXPECT_EQ(calls, "nac");
    // The four are `a`, `c`, `adder` and `added`; `b` no longer counts after its Reset.
    EXPECT_EQ(engine.GetLoop().CallbackCount(LoopPhase::Update), 4u);
}

TEST_F(Loop, ThrowingCallbackIsLoggedAndThePhaseGoesOn) {
    int after = 0;
    // Registered before `good`, so `good` is reached only if the loop carries on past the
    // exception.
    auto bad = engine.GetLoop().Add(LoopPhase::Render, [] { throw std::runtime_error("render failed"); });
    auto good = engine.GetLoop().Add(LoopPhase::Render, [&] { ++after; });
    engine.GetMainQueue().Post([] { throw std::runtime_error("posted failed"); });
    runner.RunFrames(2);
    // The posted exception happens in frame 1 before Render, so a count of 2 also shows that it
    // did not cut that frame short.
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(log->Contains("render failed"));
    EXPECT_TRUE(log->Contains("posted failed"));
}

TEST_F(Loop, TimeAdvancesScaledAndUnscaledAndFixedStepsFollowScaledTime) {
    engine::Engine local;
    engine::HeadlessRunner headless(local);  // 60 fps
    int fixedSteps = 0;
    auto fixed = local.GetLoop().Add(LoopPhase::FixedUpdate, [&] {
        ++fixedSteps;
        EXPECT_TRUE(local.GetTime().InFixedStep());
        // Inside a fixed step DeltaTime gives the step length, 0.02, and not the frame's 1/60.
        EXPECT_FLOAT_EQ(local.GetTime().DeltaTime(), 0.02f);
    });
    headless.RunFrames(60);
    const engine::Time& t = local.GetTime();
    EXPECT_EQ(t.FrameCount(), 60);
    EXPECT_NEAR(t.ScaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(t.UnscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(t.RealtimeSinceStartup(), 1.0, 1e-9) << "virtual clock";
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50. A single frame is shorter than a step, so
    // unused time has to carry over between frames.
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_NEAR(t.FixedTime(), 1.0, 1e-6);

    // At half speed 60 frames add 0.5 s of scaled time but 1 s of unscaled time. That is 25 more
    // fixed steps, 50 + 25 = 75.
    local.GetTime().SetTimeScale(0.5f);
    headless.RunFrames(60);
    EXPECT_NEAR(t.ScaledTime(), 1.5, 1e-6);
    EXPECT_NEAR(t.UnscaledTime(), 2.0, 1e-9);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(fixedSteps, 75);

    local.GetTime().SetTimeScale(0.0f);
    headless.RunFrames(10);
    EXPECT_EQ(fixedSteps, 75) << "time scale 0 stops fixed steps";
    // Zero is a valid scale and means paused, while a negative one is refused. A fixed step of
    // zero is refused too, as such steps would never use up a frame's time.
    EXPECT_THROW(local.GetTime().SetTimeScale(-1.0f), std::invalid_argument);
    EXPECT_THROW(local.GetTime().SetFixedDeltaTime(0.0f), std::invalid_argument);
}

TEST_F(Loop, LongFramesAreCappedSoFixedStepsDoNotPileUp) {
    int fixedSteps = 0;
    auto fixed = engine.GetLoop().Add(LoopPhase::FixedUpdate, [&] { ++fixedSteps; });
    // Calls the engine directly because the runner's frame length is fixed. Without the cap, 10 s
    // would need 500 steps; with it, 0.333 / 0.02 = 16.7 gives 16.
    engine.RunFrame(10.0);
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(fixedSteps, 16);  // 1/3 s of 0.02 s steps
}

TEST_F(Loop, BeforeFrameHooksSeeTheVirtualTimeAndPostedWorkRunsInTheSameFrame) {
    std::vector<double> seen;
    int64_t postedFrame = -1;
    // The hook is given the time including the frame about to run: 0.05 before the first frame and
    // 0.15 before the third.
    auto hook = runner.OnBeforeFrame([&](double seconds) {
        seen.push_back(seconds);
        // A timer firing here posts to the main queue; the work runs in this very frame.
        if (seen.size() == 2) {
            engine::SynchronizationContext::Current()->Post(
                [&] { postedFrame = engine.GetTime().FrameCount(); });
        }
    });
    runner.RunFrames(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.05, 1e-12);
    EXPECT_NEAR(seen[2], 0.15, 1e-12);
    // The second hook call comes just before frame 2, and the work it posts runs in frame 2.
    EXPECT_EQ(postedFrame, 2);
    EXPECT_EQ(engine::SynchronizationContext::Current(), &engine.GetMainQueue());
}

TEST_F(Loop, QuitStopsTheRunnerAfterTheFrameAndNotifiesOnce) {
    int quitting = 0;
    auto onQuit = engine.GetApplication().OnQuitting([&] { ++quitting; });
    auto object = GameObject::Create("Quitter");
    // Quit is called in Update of frame 3, so the runner reports 3 frames out of the 100 allowed.
    object->AddComponent<Recorder>(journal, "q").On("Update", [this](Recorder&) {
        if (engine.GetTime().FrameCount() == 3) engine.GetApplication().Quit(7);
    });
    EXPECT_EQ(runner.RunFrames(100), 3);
    // Three entries of 12 characters and two joining spaces make 38. The third entry shows that
    // LateUpdate still ran after Quit.
    EXPECT_EQ(journal.Text("LateUpdate").size(), std::string("q.LateUpdate").size() * 3 + 2)
        << "the frame finishes";
    EXPECT_EQ(engine.GetApplication().ExitCode(), 7);
    EXPECT_EQ(quitting, 1);
    EXPECT_FALSE(engine.GetApplication().IsPlaying());
    engine.GetApplication().NotifyQuitting();
    EXPECT_EQ(quitting, 1);
}

TEST_F(Loop, RunUntilStopsWhenDoneOrAtTheLimit) {
    EXPECT_TRUE(runner.RunUntil([&] { return engine.GetTime().FrameCount() >= 5; }, 100));
    EXPECT_EQ(engine.GetTime().FrameCount(), 5);
    // The limit counts the frames of this call, not the total: 10 more frames after frame 5 end at
    // 15.
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 10));
    EXPECT_EQ(engine.GetTime().FrameCount(), 15);
    // With a limit of 0 the condition still gets checked, so one that already holds succeeds.
    EXPECT_TRUE(runner.RunUntil([] { return true; }, 0));
}

TEST_F(Loop, RunFrameIsNotReentrant) {
    bool threw = false;
    auto nested = engine.GetLoop().Add(LoopPhase::Update, [&] {
        // The exception is caught here because one that leaves a callback is merely logged by the
        // loop, and the test could not see it.
        try {
            engine.RunFrame(0.01);
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    runner.Step();
    EXPECT_TRUE(threw);
    // The refused nested call must not leave the engine marked as being inside a frame.
    EXPECT_FALSE(engine.InFrame());
}

TEST(ApplicationSettings, PauseIsRaisedOnChangesOnlyAndDataPathFollowsXdg) {
    engine::Application app;
    std::vector<bool> changes;
    auto sub = app.OnPause([&](bool paused) { changes.push_back(paused); });
    // The app starts unpaused, so the first true is a change and the repeated one is not.
    app.NotifyPause(true);
    app.NotifyPause(true);
    app.NotifyPause(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    sub.Reset();
    app.NotifyPause(true);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(app.Version().empty());
    EXPECT_EQ(app.TargetFrameRate(), -1);

    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once because setenv may invalidate the pointer from getenv. After this, `old`
    // serves just to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(engine::Application::DefaultPersistentDataPath(),
              std::filesystem::path("/tmp/xdg-test/drowsel"));
    // The XDG rules require an absolute path, so a relative value is ignored and a default base
    // directory is used, still ending in the same folder name.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(engine::Application::DefaultPersistentDataPath().filename(), "drowsel");
    EXPECT_NE(engine::Application::DefaultPersistentDataPath(), std::filesystem::path("relative/drowsel"));
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
