/*
 * Runs coroutine routines on a host component and checks when they resume, how they nest and when
 * their frames are freed. Routines append "name@frame" marks to a trace, so one string shows both
 * the order and the frame of each resumption. Alive objects placed inside coroutine bodies count
 * the frames that still exist, and the fixture expects none after each test. A routine runs up to
 * its first wait inside StartRoutine; after that, the runner's frames move it on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using engine::WaitWhile;

namespace {

class Host : public engine::Component {};

// Counts live instances, to prove that stopped routines free their frames.
struct Alive {
    // Shared by the whole test program, so an instance leaked by one test would also upset the
    // counts in later ones.
    static inline int count = 0;
    Alive() { ++count; }
    // A copy would not raise the count, but its destructor would lower it.
    Alive(const Alive&) = delete;
    ~Alive() { --count; }
};

class Routines : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    std::vector<std::string> trace;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};  // 60 fps
    std::shared_ptr<GameObject> object = GameObject::Create("Object");
    // Members are built from top to bottom, so the engine exists before the object is created, and
    // the object before its component.
    Host& host = object->AddComponent<Host>();

    int64_t Frame() const { return engine.GetTime().FrameCount(); }
    // Records the current frame with the name; "@0" means before any frame has run.
    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Frame())); }
    std::string Trace() const {
        std::string out;
        for (const auto& t : trace) out += (out.empty() ? "" : " ") + t;
        return out;
    }
    // Runs while the engine and the object still exist, so a routine has to be freed by its own
    // end or by being stopped, not by the fixture's destruction.
    void TearDown() override { EXPECT_EQ(Alive::count, 0); }
};

TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenOncePerFrame) {
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame. It
    // has to be a named local that outlives the routine; with a temporary lambda, `this` would
    // dangle after the first wait.
    auto body = [this]() -> Routine {
        Mark("a");
        co_await NextFrame{};
        Mark("b");
        co_await NextFrame{};
        Mark("c");
    };
    auto handle = host.StartRoutine(body());
    EXPECT_EQ(Trace(), "a@0");
    EXPECT_TRUE(handle.IsRunning());
    runner.RunFrames(3);
    EXPECT_EQ(Trace(), "a@0 b@1 c@2");
    // The routine ended in frame 2 right after "c", so the third frame has nothing left to resume.
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, WaitForSecondsFollowsScaledTimeAndTimeScaleZeroPausesIt) {
    auto body = [this]() -> Routine {
        co_await WaitForSeconds{0.5f};
        Mark("scaled");
    };
    auto realtime = [this]() -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        Mark("real");
    };
    host.StartRoutine(body());
    host.StartRoutine(realtime());
    runner.RunFrames(10);
    engine.GetTime().SetTimeScale(0.0f);
    runner.RunFrames(100);
    // 0.5 s at 60 fps is 30 frames, which falls inside the paused stretch, frames 11 to 110. The
    // scaled wait has used just 1/6 s by then.
    EXPECT_EQ(Trace(), "real@30") << "scaled time is paused";
    engine.GetTime().SetTimeScale(2.0f);
    runner.RunFrames(20);
    // 10 frames at scale 1 (1/6 s), then 1/3 s more at scale 2 takes 10 frames.
    EXPECT_EQ(Trace(), "real@30 scaled@120");
}

TEST_F(Routines, WaitUntilAndWhileCheckNowThenEveryFrame) {
    bool open = false;
    int checks = 0;
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++checks;
            return open;
        }};
        Mark("until");
        co_await WaitWhile{[&] { return open; }};
        Mark("while");
        co_await WaitUntil{[] { return true; }};  // already true: no frame passes
        Mark("immediate");
    };
    host.StartRoutine(body());
    runner.RunFrames(3);
    // The check made inside StartRoutine plus three frames gives 4.
    EXPECT_EQ(checks, 4) << "once at the await, then once per frame";
    open = true;
    // Frame 4 sees `open` and passes the first wait, then stops at WaitWhile because `open` is
    // still true. Frame 5 changes nothing.
    runner.Step();
    runner.Step();
    open = false;
    // Frame 6 ends WaitWhile, and the already true WaitUntil passes in the same frame, so both
    // marks carry 6.
    runner.Step();
    EXPECT_EQ(Trace(), "until@4 while@6 immediate@6");
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItInlineAndContinuesWhenItEnds) {
    auto child = [this](int frames) -> Routine {
        Mark("child-start");
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        Mark("child-end");
    };
    auto parent = [&, this]() -> Routine {
        Mark("parent-start");
        co_await child(2);
        Mark("parent-after");
        // With 0 frames the child has no wait, so it starts and ends, and the parent goes on, all
        // within frame 2.
        co_await child(0);
        Mark("parent-end");
    };
    host.StartRoutine(parent());
    EXPECT_EQ(Trace(), "parent-start@0 child-start@0");
    runner.RunFrames(3);
    EXPECT_EQ(
        Trace(),
        "parent-start@0 child-start@0 child-end@2 parent-after@2 child-start@2 child-end@2 parent-end@2");
}

TEST_F(Routines, StopWhenHostIsDisabledDeactivatedOrDestroyedAndFreeTheirFrames) {
    enum class How { StopRoutine, StopAll, Disable, Deactivate, Destroy, DestroyParent };
    // Each way of stopping gets fresh objects and the same nested routine, so the step counts can
    // be compared.
    for (How how :
         {How::StopRoutine, How::StopAll, How::Disable, How::Deactivate, How::Destroy, How::DestroyParent}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto parent = GameObject::Create("Parent");
        auto child = GameObject::Create("Child", parent->GetTransform());
        Host& h = child->AddComponent<Host>();
        int steps = 0;
        auto forever = [&]() -> Routine {
            // Two instances in the outer coroutine and one in the inner make 3. The count returns
            // to 0 only if both coroutine frames are freed.
            Alive alive;
            Alive nestedHolder;
            auto inner = [&]() -> Routine {
                Alive innerAlive;
                while (true) {
                    ++steps;
                    co_await NextFrame{};
                }
            };
            co_await inner();
        };
        auto handle = h.StartRoutine(forever());
        EXPECT_EQ(Alive::count, 3);
        runner.RunFrames(2);
        switch (how) {
            case How::StopRoutine:
                h.StopRoutine(handle);
                break;
            case How::StopAll:
                h.StopAllRoutines();
                break;
            case How::Disable:
                h.SetEnabled(false);
                break;
            case How::Deactivate:
                // Deactivates the parent, not the host's own object, so the stop has to reach the
                // host through the hierarchy.
                parent->SetActive(false);
                break;
            case How::Destroy:
                engine::Object::Destroy(h);
                break;
            case How::DestroyParent:
                engine::Object::Destroy(*parent);
                break;
        }
        runner.RunFrames(3);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(Alive::count, 0);
        // Destroy waits for the end of the frame, so the routine still steps in that frame.
        EXPECT_EQ(steps, how == How::Destroy || how == How::DestroyParent ? 4 : 3);
        // In these two cases the host still exists and can be turned on again.
        if (how == How::Disable || how == How::Deactivate) {
            // Re-enabling does not bring stopped routines back.
            h.SetEnabled(true);
            parent->SetActive(true);
            runner.RunFrames(2);
            EXPECT_EQ(steps, 3);
        }
        // Clears the objects before the next case. The shared pointer keeps `parent` usable here
        // even when the case has already destroyed it.
        engine::Object::DestroyImmediate(*parent);
    }
}

TEST_F(Routines, RoutineStoppingItsOwnHostFinishesItsStepAndIsThenFreed) {
    auto body = [&]() -> Routine {
        Alive alive;
        co_await NextFrame{};
        // Stops the very routine that is running. Its frame cannot be freed while it executes, so
        // it goes on to the next co_await and is not resumed after that.
        host.SetEnabled(false);
        Mark("after-disable");
        co_await NextFrame{};
        Mark("never");
    };
    host.StartRoutine(body());
    runner.RunFrames(3);
    EXPECT_EQ(Trace(), "after-disable@1");
}

TEST_F(Routines, StartingOnAnInactiveHostThrowsAndExceptionsAreLogged) {
    object->SetActive(false);
    auto nothing = []() -> Routine { co_return; };
    // The routine passed in never starts, because the host's object is inactive at the time of the
    // call.
    EXPECT_THROW(host.StartRoutine(nothing()), std::logic_error);
    object->SetActive(true);

    auto failing = [this]() -> Routine {
        auto inner = []() -> Routine {
            co_await NextFrame{};
            throw std::runtime_error("routine failed");
        };
        Alive alive;
        // The exception is thrown in frame 1 in the inner routine and comes out of this co_await.
        // It skips the mark, destroys `alive` and ends the outer routine, and then it is logged.
        co_await inner();
        Mark("unreached");
    };
    auto handle = host.StartRoutine(failing());
    runner.RunFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Trace(), "");
    EXPECT_TRUE(log->Contains("routine failed"));
}

TEST_F(Routines, UnstartedRoutinesAreFreedAndEngineShutdownFreesRunningOnes) {
    auto body = []() -> Routine {
        Alive alive;
        co_await NextFrame{};
    };
    { Routine never = body(); }
    EXPECT_EQ(Alive::count, 0);
    {
        // This engine goes out of scope while the routine still waits for a frame that never
        // comes, so shutdown has to free the coroutine.
        engine::Engine local;
        auto o = GameObject::Create("Local");
        o->AddComponent<Host>().StartRoutine(body());
        EXPECT_EQ(Alive::count, 1);
    }
    EXPECT_EQ(Alive::count, 0);
}

}  // namespace
