/*
 * Plays sequences of tweens against a hand-stepped clock and checks when children start, complete
 * and fire callbacks. The fixture owns the manager, the animated floats and an event log; its
 * helpers build linear tweens that log their start and completion with the current frame time.
 * Tests first lay out a timeline, then advance it with Run or a direct Update and compare values
 * and log. Building has to come before the first update that plays the sequence, because adding to
 * a started one throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;

// A power of two, so sums of frames are exact in float and events land on the very frame the tests
// name.
constexpr float kFrame = 0.125f;

// Records what happened at which frame time, so orderings and timings read as one list.
class SequenceTest : public ::testing::Test {
protected:
    TweenManager tweens;
    float now = 0.0f;
    std::vector<std::string> events;
    float a = 0.0f, b = 0.0f, c = 0.0f;

    // Holds value by reference and reads it only when the getter is called, so the variable must
    // outlive the tween.
    Tween Linear(float& value, float end, float duration, const std::string& name) {
        return tweens.To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Log(name + " start"); })
            .OnComplete([this, name] { Log(name + " complete"); });
    }
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { Log(name); };
    }
    // Cuts the time to five characters, for example "0.125000" to "0.125", so that expected
    // entries can be written as plain strings.
    void Log(const std::string& what) { events.push_back(what + " @" + std::to_string(now).substr(0, 5)); }
    void Run(float seconds, float step = kFrame) {
        for (float t = 0.0f; t < seconds; t += step) {
            // The clock moves before the update, so callbacks are stamped with the time at the end
            // of their frame. Tests that call Update directly leave it unchanged.
            now += step;
            tweens.Update(step, step);
        }
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksPlayOnTheirTimes) {
    Sequence s = tweens.CreateSequence();
    // Timeline: A runs 0 to 0.5 with B joined at its start (0 to 0.25), the interval reaches 0.75,
    // the callback sits there and C runs 0.75 to 1.25. D is inserted at 0.25 to 0.5 and does not
    // move the end, so the length is 1.25.
    s.Append(Linear(a, 1.0f, 0.5f, "A"))
        .Join(Linear(b, 1.0f, 0.25f, "B"))
        .AppendInterval(0.25f)
        .AppendCallback(Mark("callback"))
        .Append(Linear(c, 1.0f, 0.5f, "C"))
        .Insert(0.25f, Linear(b, 2.0f, 0.25f, "D"));
    s.OnComplete(Mark("sequence complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Run(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(c, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Run(1.0f);
    EXPECT_EQ(c, 1.0f);
    // Starts read 0.125, not 0, because the first frame ends there. Order within one frame matters
    // too: B completes before D starts at 0.250, and the callback comes before C.
    const std::vector<std::string> expected{
        "A start @0.125",    "B start @0.125",           "B complete @0.250", "D start @0.250",
        "A complete @0.500", "D complete @0.500",        "callback @0.750",   "C start @0.750",
        "C complete @1.250", "sequence complete @1.250",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, OneHugeFrameStillFiresEverythingOnceInOrder) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f, "A")).AppendCallback(Mark("middle")).Append(Linear(c, 3.0f, 0.5f, "C"));
    s.OnComplete(Mark("done"));
    // One step far past the 1 s timeline, then another to show that nothing fires twice. The clock
    // is not advanced, so every entry reads 0.000.
    tweens.Update(10.0f, 10.0f);
    tweens.Update(10.0f, 10.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 3.0f);
    const std::vector<std::string> expected{"A start @0.000", "A complete @0.000", "middle @0.000",
                                            "C start @0.000", "C complete @0.000", "done @0.000"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, KillByTargetStopsARunningSequence) {
    const int pickable = 0;
    int completes = 0;
    int kills = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f, "A").SetTarget(&pickable))
        .Append(Linear(c, 1.0f, 0.5f, "C"))
        .AppendCallback([&] { ++completes; });
    s.OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // A has already finished and C is 0.125 s in. The target was set on A alone, yet it still
    // identifies the whole sequence, which counts as one kill.
    Run(0.625f);
    EXPECT_TRUE(tweens.IsTweening(&pickable));
    EXPECT_EQ(tweens.KillByTarget(&pickable), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(tweens.IsTweening(&pickable));
    const float frozen = c;
    Run(2.0f);
    EXPECT_EQ(c, frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(SequenceTest, KillingTheSequenceFromANestedCallbackStopsAtOnce) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.25f, "A").OnComplete([&] { s.Kill(); }))
        .Join(Linear(b, 1.0f, 0.25f, "B"))
        .AppendCallback(Mark("after"));
    // The step reaches well past the callback at 0.25, so "after" would be logged if the kill only
    // took effect on the next update.
    tweens.Update(5.0f, 5.0f);
    EXPECT_EQ(a, 1.0f);
    for (const auto& e : events) EXPECT_EQ(e.find("after"), std::string::npos) << e;
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartWithCallbacksEachLoop) {
    int marks = 0;
    int steps = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f, "A")).AppendCallback([&] { ++marks; }).Append(Linear(c, 2.0f, 0.5f, "C"));
    s.SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++steps; });
    // The timeline is 1 s long, so 1.25 s is 0.25 s into the second loop: A is at 0.25 / 0.5 =
    // 0.5.
    Run(1.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);  // second loop, halfway through A
    EXPECT_EQ(c, 0.0f);        // C went back to its start
    Run(2.0f);
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 2.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayChildrenBackwards) {
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f, "A")).Append(Linear(c, 1.0f, 0.5f, "C"));
    s.SetLoops(2, LoopType::Yoyo);
    // The second loop runs back from 1 s, so 1.25 s elapsed is timeline position 0.75, with C
    // halfway and A still at its end. After another 0.5 s the position is 0.25: C is back at 0 and
    // A is halfway.
    Run(1.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(a, 1.0f);
    Run(0.5f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Run(1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EndlessNestedTweenPlaysOneLoopAndTheSequenceCompletes) {
    int completes = 0;
    Sequence s = tweens.CreateSequence();
    // The endless spin counts as a single 0.5 s loop here; otherwise the sequence would have no
    // end to complete at.
    s.Append(Linear(a, 1.0f, 0.5f, "A")).Join(Linear(b, 360.0f, 0.5f, "spin").SetLoops(-1));
    s.OnComplete([&] { ++completes; });
    Run(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(b, 360.0f);
}

TEST_F(SequenceTest, CompleteAndRewindDriveTheWholeTimeline) {
    // Starting values other than zero let Rewind prove that it restores what was read at the
    // start.
    a = 5.0f;
    c = 7.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.0f, 0.5f, "A")).AppendCallback(Mark("middle")).Append(Linear(c, 2.0f, 0.5f, "C"));
    // Without this the sequence would be killed on completion, and IsComplete could not be checked
    // afterwards.
    s.SetAutoKill(false);
    Run(0.75f);
    s.Rewind();
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(c, 7.0f);
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 2.0f);
    EXPECT_TRUE(s.IsComplete());
    // The callback at 0.5 fires once during Run(0.75) and once in Complete. Rewinding back over it
    // adds nothing.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("middle", 0) == 0; }),
              2);
}

TEST_F(SequenceTest, DelayAndNestedDelaysShiftTheTimeline) {
    Sequence s = tweens.CreateSequence();
    // A's own delay is part of the timeline: 0.25 + 0.25 + 0.25 = 0.75. The sequence's 0.5 s delay
    // is not counted in Duration but shifts playback, so A runs from 0.75 to 1.0 and C ends at
    // 1.25.
    s.Append(Linear(a, 1.0f, 0.25f, "A").SetDelay(0.25f)).Append(Linear(c, 1.0f, 0.25f, "C"));
    s.SetDelay(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Run(0.75f);
    EXPECT_EQ(a, 0.0f);
    Run(0.25f);
    EXPECT_EQ(a, 1.0f);
    Run(0.25f);
    EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, BuildingMistakesAreRejectedWithAReason) {
    Tween started = Linear(a, 1.0f, 1.0f, "started");
    // This update starts the first tween, which is what makes it unfit for appending.
    tweens.Update(kFrame, kFrame);
    Sequence s = tweens.CreateSequence();
    EXPECT_THROW(s.Append(started), std::logic_error);
    Tween fresh = Linear(b, 1.0f, 1.0f, "fresh");
    s.Append(fresh);
    EXPECT_THROW(s.Append(fresh), std::logic_error);
    Sequence other = tweens.CreateSequence();
    EXPECT_THROW(other.Append(fresh), std::logic_error);
    EXPECT_THROW(s.Append(s), std::logic_error);
    EXPECT_THROW(s.AppendInterval(-1.0f), std::logic_error);
    other.Append(s);
    EXPECT_THROW(s.Append(other), std::logic_error);  // a cycle
    // Starts the outer sequence, after which its timeline can no longer be extended.
    tweens.Update(kFrame, kFrame);
    EXPECT_THROW(other.AppendInterval(1.0f), std::logic_error);
    EXPECT_THROW(Sequence().Append(fresh), std::logic_error);
}

TEST_F(SequenceTest, NestedTweensAreControlledThroughTheirSequence) {
    testing_support::LogCapture log;
    Tween inner = Linear(a, 1.0f, 0.5f, "inner");
    Sequence s = tweens.CreateSequence();
    s.Append(inner);
    EXPECT_TRUE(inner.IsNested());
    // Both calls are refused with a log message and change nothing: the tween stays active and
    // plays its single loop.
    inner.Kill();
    inner.SetLoops(3);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(log->Contains("inside a sequence"));
    Run(1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(inner.IsActive());  // killed with its sequence
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnce) {
    int completes = 0;
    tweens.CreateSequence().OnComplete([&] { ++completes; });
    // The second update checks that completion is not reported again.
    tweens.Update(kFrame, kFrame);
    tweens.Update(kFrame, kFrame);
    EXPECT_EQ(completes, 1);
}

}  // namespace
