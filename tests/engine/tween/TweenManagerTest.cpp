/*
 * Exercises single tweens through the manager: end values, delays, loops, callbacks, handles, time
 * scaling, and the rotate, path, punch, shake and number variants. The fixture holds the manager
 * and the values being animated; getters and setters reach those values through the fixture, so a
 * test can change a value between updates and see the tween react. Time passes only when a test
 * calls Update, which takes a scaled and an unscaled step. Finished tweens are killed unless
 * auto-kill is switched off, so handles often go inactive within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenManager.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;

// Frame steps are powers of two so that time sums are exact and "at 0.5 s" means exactly that frame.
constexpr float kStep = 0.125f;

class TweenManagerTest : public ::testing::Test {
protected:
    TweenManager tweens{7};
    float value = 0.0f;
    glm::vec3 point{0.0f};
    glm::quat rotation{1, 0, 0, 0};

    // Captures the fixture rather than the number, so the tween sees whatever the field holds when
    // it finally reads its start value.
    TweenManager::Getter<float> GetValue() {
        return [this] { return value; };
    }
    TweenManager::Setter<float> SetValue() {
        return [this](float v) { value = v; };
    }
    TweenManager::Getter<glm::vec3> GetPoint() {
        return [this] { return point; };
    }
    TweenManager::Setter<glm::vec3> SetPoint() {
        return [this](const glm::vec3& v) { point = v; };
    }

    void Run(float seconds, float step = kStep) {
        // Passes the same step as scaled and unscaled time. Updates continue until the summed
        // steps reach the requested time: 0.3 s at 0.125 takes three updates and covers 0.375 s.
        for (float t = 0.0f; t < seconds; t += step) tweens.Update(step, step);
    }
};

TEST_F(TweenManagerTest, EndsExactlyOnEndValueAndCompletesOnceWhateverTheFrameSteps) {
    struct Case {
        Ease ease;
        float duration;
        float step;
    };
    // The steps are chosen to miss the durations: 1/60 does not divide 0.35, a 0.5 step jumps over
    // the whole 0.2 s tween, and one tween has no length at all.
    const Case cases[] = {
        {Ease::Linear, 0.35f, 1.0f / 60.0f}, {Ease::OutBack, 1.0f, 1.0f / 30.0f},
        {Ease::InOutElastic, 0.7f, 0.1f},    {Ease::OutBounce, 0.2f, 0.5f},
        {Ease::InExpo, 0.0f, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
        value = 0.3f;
        int completes = 0;
        int kills = 0;
        Tween t = tweens.To<float>(GetValue(), SetValue(), 17.125f, c.duration)
                      .SetEase(c.ease)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
        // Runs a second past the end so that a repeated completion or kill would be counted.
        Run(c.duration + 1.0f, c.step);
        EXPECT_EQ(value, 17.125f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenManagerTest, VectorAndQuaternionTweensEndExactly) {
    glm::vec4 colour{1, 1, 1, 1};
    glm::vec2 anchor{0, 0};
    // angleAxis expects a unit axis, hence the normalize.
    const glm::quat target = glm::angleAxis(2.0f, glm::normalize(glm::vec3(1, 2, 3)));
    tweens.To<glm::vec4>([&] { return colour; }, [&](const glm::vec4& v) { colour = v; },
                         glm::vec4(0.2f, 0.4f, 0.6f, 0), 0.3f);
    tweens.To<glm::vec2>([&] { return anchor; }, [&](const glm::vec2& v) { anchor = v; }, glm::vec2(-3, 5),
                         0.3f);
    tweens.To<glm::quat>([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, target, 0.3f);
    tweens.To<glm::vec3>(GetPoint(), SetPoint(), glm::vec3(1, 2, 3), 0.3f);
    // One step of 0.1 s into 0.3 s must leave the alpha strictly between 1 and 0, showing that the
    // tween passes through intermediate values instead of jumping to the end.
    tweens.Update(0.1f, 0.1f);
    EXPECT_GT(colour.w, 0.0f);
    EXPECT_LT(colour.w, 1.0f);
    Run(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(colour, glm::vec4(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(anchor, glm::vec2(-3, 5));
    EXPECT_EQ(rotation, target);
    EXPECT_EQ(point, glm::vec3(1, 2, 3));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, StartValueIsReadWhenTheDelayEnds) {
    int starts = 0;
    tweens.To<float>(GetValue(), SetValue(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        ++starts;
    });
    tweens.Update(kStep, kStep);
    value = 6.0f;  // changed during the delay: the tween starts from here
    // Together with the first step this makes exactly 0.5 s, so the delay has just ended: the
    // start value 6 is read and progress is still 0. Half a second later the value is halfway from
    // 6 to 10, which is 8.
    Run(0.375f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 6.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    Run(1.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenManagerTest, LoopsPlayTheirCountAndType) {
    struct Case {
        int loops;
        LoopType type;
        float halfwayThroughSecondLoop;
        float end;
    };
    // Incremental continues from where the last loop ended, so its second loop runs 1 to 2 and is
    // at 1.5 halfway, ending at 3 after three loops. Yoyo ends at the start after an even number
    // of loops and at the end value after an odd number.
    const Case cases[] = {
        {3, LoopType::Restart, 0.5f, 1.0f},
        {2, LoopType::Yoyo, 0.5f, 0.0f},
        {3, LoopType::Yoyo, 0.5f, 1.0f},
        {3, LoopType::Incremental, 1.5f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        value = 0.0f;
        int steps = 0;
        int completes = 0;
        Tween t = tweens.To<float>(GetValue(), SetValue(), 1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        Run(1.5f);
        EXPECT_FLOAT_EQ(value, c.halfwayThroughSecondLoop);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Run(static_cast<float>(c.loops) + 1.0f);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenManagerTest, YoyoOddLoopsRunBackwards) {
    tweens.To<float>(GetValue(), SetValue(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // A quarter into the second loop tells the directions apart: backwards gives 0.75, forwards
    // would give 0.25. Halfway would be 0.5 either way.
    Run(1.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenManagerTest, EndlessLoopsRunUntilCompletedOrKilled) {
    int completes = 0;
    Tween t = tweens.To<float>(GetValue(), SetValue(), 1.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1)
                  .OnComplete([&] { ++completes; });
    // 100.25 s is 200.5 loops of 0.5 s, so the value is halfway through a loop.
    Run(100.25f, 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(std::isinf(t.Duration(true)));
    t.Complete();  // ends the current loop
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, ZeroLengthEndlessTweenCompletesInsteadOfHanging) {
    int completes = 0;
    // Endless loops of no length can never use up the frame's time, so they have to end after one
    // update.
    tweens.To<float>(GetValue(), SetValue(), 4.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++completes; });
    tweens.Update(kStep, kStep);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenManagerTest, KilledTweenNeverCallsBackAgain) {
    int updates = 0;
    int completes = 0;
    int kills = 0;
    // Declared before the assignment so that the callback can reach the handle by reference once
    // updates begin.
    Tween t;
    t = tweens.To<float>(GetValue(), SetValue(), 1.0f, 1.0f)
            .OnUpdate([&] {
                if (++updates == 2) t.Kill();
            })
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
    Run(3.0f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    const float frozen = value;
    // Calls through the handle of a killed tween do nothing, so neither the value nor the counters
    // may move.
    t.Complete();
    t.Restart();
    Run(1.0f);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenManagerTest, CallbacksMayKillOtherTweensAndTargetsMidUpdate) {
    int otherUpdates = 0;
    int tagged = 0;
    const int key = 0;
    Tween other = tweens.Number(0, 1, 1.0f, [&](float) { ++otherUpdates; });
    tweens.Number(0, 1, 1.0f, [&](float) { ++tagged; }).SetTarget(&key);
    // This tween finishes at 0.25 s and ends the two others from inside the manager's own update,
    // so the manager must cope with tweens being killed while it is going through them.
    tweens.To<float>(GetValue(), SetValue(), 1.0f, 0.25f).OnComplete([&] {
        other.Kill();
        EXPECT_EQ(tweens.KillByTarget(&key), 1);
    });
    Run(0.25f);
    // Counts are taken after the frame with the kill, so the test does not depend on whether the
    // others were updated earlier in that frame.
    const int otherAtKill = otherUpdates;
    const int taggedAtKill = tagged;
    Run(1.0f);
    EXPECT_EQ(otherUpdates, otherAtKill);
    EXPECT_EQ(tagged, taggedAtKill);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, KillWithCompleteJumpsToTheEnd) {
    int completes = 0;
    Tween t = tweens.To<float>(GetValue(), SetValue(), 5.0f, 1.0f).OnComplete([&] { ++completes; });
    Run(0.25f);
    t.Kill(true);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenManagerTest, CompleteBeforeStartingReadsStartAndFiresEachCallbackOnce) {
    value = 2.0f;
    int starts = 0;
    int completes = 0;
    // Relative makes the end 2 + 1 = 3. Completing skips the 3 s delay, yet the start value must
    // still be read and OnStart must fire before the end can be worked out and reported.
    Tween t = tweens.To<float>(GetValue(), SetValue(), 1.0f, 1.0f)
                  .SetRelative()
                  .SetDelay(3.0f)
                  .OnStart([&] { ++starts; })
                  .OnComplete([&] { ++completes; });
    t.Complete();
    // The first call has already killed the tween, so this one finds nothing to complete.
    t.Complete();
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenManagerTest, CompleteFromInsideOwnUpdateStopsTheStep) {
    int completes = 0;
    Tween t;
    // Completes the tween from within its own step. When the callback returns, the interrupted
    // step must not overwrite the final 9 or report completion again.
    t = tweens.To<float>(GetValue(), SetValue(), 9.0f, 1.0f).OnUpdate([&] { t.Complete(); }).OnComplete([&] {
        ++completes;
    });
    Run(2.0f);
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenManagerTest, RewindRestoresStartAndPausesRestartReplays) {
    value = 1.0f;
    int completes = 0;
    Tween t = tweens.To<float>(GetValue(), SetValue(), 3.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completes; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    t.Rewind();
    EXPECT_EQ(value, 1.0f);
    Run(1.0f);
    EXPECT_EQ(value, 1.0f);  // paused
    // Rewind left the tween paused, so time has no effect until this call.
    t.Play();
    Run(2.0f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill off
    t.Restart();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 1.5f);
    Run(1.0f);
    // One completion after Play and one after Restart; the rewound run was cut short and adds
    // none.
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenManagerTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    tweens.Number(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    tweens.Number(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    // Unscaled time advances by 4 × 0.125 = 0.5 while scaled time stands still. In the slow-motion
    // loop below the scaled tween gains 4 × 0.0625 = 0.25 and the unscaled one reaches 1.
    for (int i = 0; i < 4; ++i) tweens.Update(0.0f, kStep);  // time scale 0: game paused
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    for (int i = 0; i < 4; ++i) tweens.Update(kStep * 0.5f, kStep);  // slow motion
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenManagerTest, DelayedCallFiresOnceAtItsTime) {
    std::vector<int> firedAtFrame;
    int frame = 0;
    tweens.DelayedCall(0.5f, [&] { firedAtFrame.push_back(frame); });
    Tween cancelled = tweens.DelayedCall(0.5f, [&] { firedAtFrame.push_back(-1); });
    // Fires at 0.25 s, in frame 2, well before the cancelled call would have added its -1.
    tweens.DelayedCall(0.25f, [&] { cancelled.Kill(); });
    // Uses the outer counter rather than a loop-local one, because the callbacks read it to record
    // the frame they fire in.
    for (frame = 1; frame <= 12; ++frame) tweens.Update(kStep, kStep);
    EXPECT_EQ(firedAtFrame, std::vector<int>{4});  // 4 × 0.125 s
}

TEST_F(TweenManagerTest, UnscaledDelayedCallRunsWhilePaused) {
    int fired = 0;
    tweens.DelayedCall(
        0.25f, [&] { ++fired; }, true);
    // This scaled call sees no time pass, so only the unscaled one above may raise the count.
    tweens.DelayedCall(0.25f, [&] { ++fired; });
    for (int i = 0; i < 4; ++i) tweens.Update(0.0f, kStep);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenManagerTest, TweensCreatedInCallbacksStartOnTheNextUpdate) {
    // A value outside the 0 to 1 range of the tween, so finding it unchanged means that the setter
    // has not run yet.
    float second = -1.0f;
    tweens.DelayedCall(
        0.125f, [&] { tweens.Number(0, 1, 1.0f, [&](float v) { second = v; }).SetEase(Ease::Linear); });
    tweens.Update(kStep, kStep);
    EXPECT_EQ(second, -1.0f);
    tweens.Update(kStep, kStep);
    EXPECT_FLOAT_EQ(second, 0.125f);
}

TEST_F(TweenManagerTest, ThrowingSetterIsLoggedAndKilledOthersContinue) {
    testing_support::LogCapture log;
    int kills = 0;
    // The throwing setter costs only its own tween, which is killed with its callback fired; the
    // healthy one below must still reach its end.
    tweens.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f)
        .OnKill([&] { ++kills; });
    tweens.To<float>(GetValue(), SetValue(), 2.0f, 0.5f);
    Run(1.0f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(log->Contains("setter broke"));
}

TEST_F(TweenManagerTest, InvalidArgumentsFailLoudly) {
    EXPECT_THROW(tweens.To<float>(GetValue(), SetValue(), 1.0f, -1.0f), std::invalid_argument);
    // NaN needs its own case because every ordered comparison with it is false, so a plain check
    // for a negative duration would let it through.
    EXPECT_THROW(tweens.To<float>(GetValue(), SetValue(), 1.0f, NAN), std::invalid_argument);
    EXPECT_THROW(tweens.To<float>(nullptr, SetValue(), 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.Path(GetPoint(), SetPoint(), {}, 1.0f), std::invalid_argument);
    // A rejected call must not leave a half-made tween registered.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, HandleOutlivesTheManagerSafely) {
    Tween t;
    int kills = 0;
    {
        TweenManager local;
        t = local.To<float>(GetValue(), SetValue(), 1.0f, 1.0f).OnKill([&] { ++kills; });
        local.Update(kStep, kStep);
    }
    // The manager has been destroyed by now. The handle has to notice this, and the calls below
    // must do nothing.
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.Complete();
    EXPECT_EQ(kills, 0);  // destroyed managers call nothing back
}

TEST_F(TweenManagerTest, IsTweeningFollowsTheTargetsLife) {
    const int key = 0;
    Tween t = tweens.To<float>(GetValue(), SetValue(), 1.0f, 0.5f).SetTarget(&key);
    EXPECT_TRUE(tweens.IsTweening(&key));
    EXPECT_FALSE(tweens.IsTweening(&value));
    Run(1.0f);
    EXPECT_FALSE(tweens.IsTweening(&key));
    // The finished tween no longer counts for its target, so there is nothing to kill.
    EXPECT_EQ(tweens.KillByTarget(&key), 0);
}

glm::vec3 Rotated(const glm::quat& q, glm::vec3 v) {
    return q * v;
}

TEST_F(TweenManagerTest, RotateBeyond360TurnsThroughEveryDegree) {
    int laps = 0;
    glm::vec3 lastForward{0, 0, 1};
    float turned = 0.0f;  // degrees about Y accumulated frame by frame
    // Two full turns end in the starting orientation, so the end alone could not tell 720 degrees
    // from no turn at all. The callback therefore adds up the signed angle covered in each frame.
    tweens
        .Rotate([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, glm::vec3(0, 720, 0),
                1.0f, TweenManager::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetRelative()
        .OnUpdate([&] {
            const glm::vec3 f = Rotated(rotation, {0, 0, 1});
            // The cross product's Y part is the sine of the turn and the dot product its cosine,
            // so atan2 gives a signed angle. That is unambiguous only below 180 degrees per frame;
            // here a frame covers 720 / 64 = 11.25.
            const float step =
                glm::degrees(std::atan2(glm::cross(lastForward, f).y, glm::dot(lastForward, f)));
            turned += step;
            lastForward = f;
        })
        .OnComplete([&] { ++laps; });
    Run(1.0f, 1.0f / 64.0f);
    EXPECT_NEAR(turned, 720.0f, 0.5f);
    EXPECT_EQ(laps, 1);
    EXPECT_NEAR(glm::length(Rotated(rotation, {0, 0, 1}) - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(TweenManagerTest, RotateFastTakesTheShortWay) {
    tweens
        .Rotate([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, glm::vec3(0, 270, 0),
                1.0f, TweenManager::RotateMode::Fast)
        .SetEase(Ease::Linear);
    Run(0.5f);
    // 270 degrees one way is 90 the other: halfway is -45 degrees about Y.
    const glm::vec3 f = Rotated(rotation, {0, 0, 1});
    // Turning (0, 0, 1) about Y by an angle gives x = sin and z = cos, so -45 degrees is (-0.707,
    // 0.707). The long way round would be at 135 degrees, with x positive.
    EXPECT_NEAR(f.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
    Run(1.0f);
    const glm::vec3 end = Rotated(rotation, {0, 0, 1});
    EXPECT_NEAR(end.x, -1.0f, 1e-5f);
}

TEST_F(TweenManagerTest, PathStartsHerePassesThroughEveryPointAndEndsOnTheLast) {
    point = {0, 0, 0};
    const std::vector<glm::vec3> points{{1, 1, 0}, {2, 0, 0}, {3, 2, 1}, {5, 0, 0}};
    std::vector<glm::vec3> trail;
    tweens.Path(GetPoint(), SetPoint(), points, 1.0f, static_cast<int>(points.size()))
        .SetEase(Ease::Linear)
        .OnUpdate([&] { trail.push_back(point); });
    // About a thousand small steps keep neighbouring samples close together, so one of them falls
    // within 0.02 of each point.
    Run(1.0f, 1.0f / 1024.0f);
    ASSERT_FALSE(trail.empty());
    EXPECT_LT(glm::length(trail.front()), 0.05f);
    for (const glm::vec3& p : points) {
        float nearest = 1e9f;
        for (const glm::vec3& q : trail) nearest = std::min(nearest, glm::length(q - p));
        EXPECT_LT(nearest, 0.02f) << p.x << "," << p.y << "," << p.z;
    }
    EXPECT_EQ(point, points.back());
    // Constant speed: equal times cover roughly equal distances.
    const std::size_t quarter = trail.size() / 4;
    float legs[4] = {};
    for (int leg = 0; leg < 4; ++leg) {
        // Sums the distances between neighbouring samples within one quarter. Starting at + 1
        // keeps i - 1 inside the quarter and, for the first one, inside the vector. With 1024
        // samples each leg adds 255 distances, so the totals can be compared directly.
        for (std::size_t i = leg * quarter + 1; i < (leg + 1) * quarter; ++i)
            legs[leg] += glm::length(trail[i] - trail[i - 1]);
    }
    for (int leg = 1; leg < 4; ++leg) EXPECT_NEAR(legs[leg], legs[0], legs[0] * 0.1f);
}

TEST_F(TweenManagerTest, PunchSwingsAndSettlesOnTheStart) {
    point = {1, 1, 1};
    float furthest = 0.0f;
    tweens.Punch(GetPoint(), SetPoint(), glm::vec3(0.2f), 0.5f).OnUpdate([&] {
        furthest = std::max(furthest, glm::length(point - glm::vec3(1)));
    });
    Run(1.0f, 1.0f / 128.0f);
    // The punch vector (0.2, 0.2, 0.2) has length of about 0.35, so this asks for a good part of
    // the full swing, not all of it.
    EXPECT_GT(furthest, 0.2f);
    EXPECT_EQ(point, glm::vec3(1, 1, 1));
}

TEST_F(TweenManagerTest, ShakeIsSeededBoundedFadingAndEndsOnTheStart) {
    // Plays one shake from a fixed start and returns the position seen at each update. The 1 s run
    // outlasts the 0.8 s shake, so the tween is finished before the local trail that its callback
    // refers to goes away.
    auto record = [&](std::uint32_t seed, bool fadeOut) {
        std::vector<glm::vec3> trail;
        point = {2, 2, 2};
        TweenManager::ShakeOptions options;
        options.seed = seed;
        options.fadeOut = fadeOut;
        tweens.Shake(GetPoint(), SetPoint(), glm::vec3(0.8f), 0.8f, options).OnUpdate([&] {
            trail.push_back(point);
        });
        Run(1.0f, 1.0f / 64.0f);
        EXPECT_EQ(point, glm::vec3(2, 2, 2));
        return trail;
    };
    const auto a = record(11, true);
    const auto b = record(11, true);
    const auto c = record(12, true);
    // Equal seeds must give identical positions sample by sample, not merely similar ones.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    float early = 0.0f;  // largest offset in the first quarter
    float late = 0.0f;   // largest offset in the last fifth
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float offset = glm::length(a[i] - glm::vec3(2));
        // Limits the length of the whole offset rather than each axis: 0.8 on all three axes at
        // once would be about 1.39 and fail. The small allowance is for float rounding.
        EXPECT_LE(offset, 0.8f + 1e-4f);  // strength 0.8 in every direction
        // Multiplying avoids the rounding of integer division. With 52 samples, early covers
        // indices 0 to 12 and late 42 to 51.
        if (i * 4 < a.size()) early = std::max(early, offset);
        if (i * 5 > a.size() * 4) late = std::max(late, offset);
    }
    EXPECT_GT(early, late);  // fades out
    EXPECT_GT(early, 0.3f);
}

TEST_F(TweenManagerTest, NumberTweenReportsEveryValueAndTheEnd) {
    std::vector<float> seen;
    tweens.Number(10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Run(1.0f);
    // 0.5 s at 0.125 gives four reports: the first is already 10 + 10 × 0.25 = 12.5, so the start
    // value is not reported, and nothing follows the end.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 12.5f);
    EXPECT_EQ(seen.back(), 20.0f);
}

}  // namespace
