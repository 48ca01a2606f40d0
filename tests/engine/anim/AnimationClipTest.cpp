/*
 * Checks keyframe animation at three levels: the curve that reshapes progress between two keys,
 * the track that finds the segment for a time and applies that curve, and the clip that takes its
 * length from its tracks. The expected results are fixed numbers in small tables, so a changed
 * curve or a wrongly chosen segment shows up as a wrong value. No engine, file or controller is
 * needed.
 */
#include <gtest/gtest.h>

#include "engine/anim/detail/AnimationClip.h"

using engine::AnimationTrack;
using engine::KeyEase;

namespace {

TEST(KeyEase, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        KeyEase ease;
        float atHalf;
    };
    const Case cases[] = {
        {KeyEase::Linear, 0.5f},        {KeyEase::Step, 0.0f},       {KeyEase::InSine, 0.2928932f},
        {KeyEase::OutSine, 0.7071068f}, {KeyEase::InOutSine, 0.5f},  {KeyEase::InQuad, 0.25f},
        {KeyEase::OutQuad, 0.75f},      {KeyEase::InOutQuad, 0.5f},  {KeyEase::InCubic, 0.125f},
        {KeyEase::OutCubic, 0.875f},    {KeyEase::InOutCubic, 0.5f}, {KeyEase::InBack, -0.0876975f},
        {KeyEase::OutBack, 1.0876975f}, {KeyEase::InOutBack, 0.5f},  {KeyEase::OutBounce, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::KeyEaseName(c.ease));
        EXPECT_EQ(engine::ApplyKeyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::ApplyKeyEase(c.ease, 1.0f), 1.0f);
        // Progress outside 0..1 must land exactly on the end values, also for the Back curves,
        // which leave that range in between.
        EXPECT_EQ(engine::ApplyKeyEase(c.ease, -3.0f), 0.0f);
        EXPECT_EQ(engine::ApplyKeyEase(c.ease, 7.0f), 1.0f);
        EXPECT_NEAR(engine::ApplyKeyEase(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_EQ(engine::KeyEaseFromName(engine::KeyEaseName(c.ease)), c.ease);
    }
    // Lookup by name is case-sensitive, and an unknown name gives a result that tests false
    // instead of a fallback curve.
    EXPECT_FALSE(engine::KeyEaseFromName("inoutsine"));
}

TEST(AnimationTrack, SamplesBetweenKeysWithTheEaseOfTheSegmentStart) {
    // At time 1 the first segment is half done; InQuad turns 0.5 into 0.25, so x is 10 * 0.25 =
    // 2.5 and y is 20 * 0.25 = 5.
    const AnimationTrack track{"Box",
                               engine::TrackProperty::Position,
                               {{0.0f, {0, 0, 0}, KeyEase::InQuad},
                                {2.0f, {10, 20, 0}, KeyEase::Linear},
                                {3.0f, {0, 0, 0}, KeyEase::Step},
                                {4.0f, {5, 5, 5}, KeyEase::Linear},
                                {4.0f, {7, 7, 7}, KeyEase::Linear},
                                {5.0f, {9, 9, 9}, KeyEase::Linear}}};
    struct Case {
        float time;
        glm::vec3 value;
    };
    const Case cases[] = {
        {-1.0f, {0, 0, 0}},                        // before the first key: the first key's value
        {1.0f, {2.5f, 5, 0}},                      // a quarter of the way: InQuad at one half
        {2.0f, {10, 20, 0}},  {2.5f, {5, 10, 0}},  // linear
        {3.5f, {0, 0, 0}},                         // step holds
        {4.0f, {7, 7, 7}},                         // two keys at one time: a jump to the later one
        {4.5f, {8, 8, 8}},    {9.0f, {9, 9, 9}},   // after the last key: the last key's value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const glm::vec3 v = track.Sample(c.time);
        EXPECT_NEAR(v.x, c.value.x, 1e-5f);
        EXPECT_NEAR(v.y, c.value.y, 1e-5f);
        EXPECT_NEAR(v.z, c.value.z, 1e-5f);
    }
}

TEST(AnimationClip, LengthIsExplicitOrTheLatestKey) {
    engine::AnimationClip clip;
    EXPECT_EQ(clip.Length(), 0.0f);
    clip.tracks.push_back({"A", engine::TrackProperty::Scale, {{0.0f, {1, 1, 1}}, {1.5f, {2, 2, 2}}}});
    // This track ends at 0.5, so the expected 1.5 shows that the maximum over the tracks counts,
    // not the track added last.
    clip.tracks.push_back({"B", engine::TrackProperty::Scale, {{0.0f, {1, 1, 1}}, {0.5f, {2, 2, 2}}}});
    EXPECT_EQ(clip.Length(), 1.5f);
    clip.length = 4.0f;
    EXPECT_EQ(clip.Length(), 4.0f);
}

}  // namespace
