/*
 * Checks how haptic requests become timed levels for a light and a heavy rumble motor, and how
 * those are played frame by frame. Free functions turn a transient, a continuous request, a preset
 * or a pattern into a list of segments with a start, a duration and two levels. The player takes
 * such a list in Start, which returns the first command, and Advance then returns a command only
 * when the motors have to change. The later tests therefore chain the two halves, feeding segments
 * to a player and inspecting the commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/haptics/detail/Rumble.h"

using engine::HapticPattern;
using engine::HapticPreset;
using namespace engine::detail;

namespace {

// The stronger motor sets how strong a segment counts, whatever the balance between the two.
float Strength(const RumbleSegment& s) {
    return std::max(s.low, s.high);
}

}  // namespace

TEST(RumbleLevels, SharpnessMovesWeightToTheLightMotor) {
    const RumbleSegment dull = Levels(1.0f, 0.0f);
    const RumbleSegment crisp = Levels(1.0f, 1.0f);
    EXPECT_GT(dull.low, dull.high);
    EXPECT_GT(crisp.high, crisp.low);
    EXPECT_FLOAT_EQ(Strength(dull), 1.0f);
    EXPECT_FLOAT_EQ(Strength(crisp), 1.0f);
    // At a fixed sharpness the levels grow in proportion to the intensity, so half the intensity
    // gives half the level.
    EXPECT_FLOAT_EQ(Levels(0.5f, 0.3f).low, 0.5f * Levels(1.0f, 0.3f).low);
    EXPECT_GT(TransientSeconds(0.0f), TransientSeconds(1.0f));
}

TEST(RumbleLevels, OutOfRangeInputsAreClamped) {
    const float nan = std::nanf("");
    // Intensity 2 is cut to 1 and sharpness -1 is raised to 0. A NaN in either place counts as 0,
    // which makes a NaN intensity silent and a NaN sharpness dull.
    const RumbleSegment clamped = Levels(2.0f, -1.0f);
    EXPECT_FLOAT_EQ(clamped.low, Levels(1.0f, 0.0f).low);
    EXPECT_FLOAT_EQ(clamped.high, Levels(1.0f, 0.0f).high);
    EXPECT_EQ(Strength(Levels(nan, 0.5f)), 0.0f);
    EXPECT_FLOAT_EQ(Levels(1.0f, nan).low, Levels(1.0f, 0.0f).low);
    // A request that would make no rumble gives an empty list, not a segment with zero levels or
    // zero length.
    EXPECT_TRUE(TransientSegments(0.0f, 0.5f).empty());
    EXPECT_TRUE(ContinuousSegments(1.0f, 0.5f, -2.0f).empty());
    EXPECT_TRUE(ContinuousSegments(1.0f, 0.5f, nan).empty());
    EXPECT_FLOAT_EQ(ContinuousSegments(1.0f, 0.5f, 1e9f).at(0).duration, MaxHapticSeconds);
}

TEST(RumblePresets, FeelAsTheirNamesSay) {
    EXPECT_TRUE(PresetSegments(HapticPreset::None).empty());
    struct Case {
        HapticPreset preset;
        std::size_t pulses;
    };
    for (const Case& c :
         {Case{HapticPreset::Selection, 1}, Case{HapticPreset::Success, 2}, Case{HapticPreset::Warning, 2},
          Case{HapticPreset::Failure, 3}, Case{HapticPreset::LightImpact, 1},
          Case{HapticPreset::MediumImpact, 1}, Case{HapticPreset::HeavyImpact, 1},
          Case{HapticPreset::RigidImpact, 1}, Case{HapticPreset::SoftImpact, 1}}) {
        SCOPED_TRACE(engine::HapticPresetName(c.preset));
        const auto segments = PresetSegments(c.preset);
        ASSERT_EQ(segments.size(), c.pulses);
        // Each pulse has to start no earlier than the end of the one before, otherwise two taps
        // would blur into one.
        for (std::size_t i = 1; i < segments.size(); ++i)
            EXPECT_GE(segments[i].start, segments[i - 1].start + segments[i - 1].duration);  // distinct taps
    }
    const float light = Strength(PresetSegments(HapticPreset::LightImpact)[0]);
    const float medium = Strength(PresetSegments(HapticPreset::MediumImpact)[0]);
    const float heavy = Strength(PresetSegments(HapticPreset::HeavyImpact)[0]);
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, heavy);
    const RumbleSegment rigid = PresetSegments(HapticPreset::RigidImpact)[0];
    const RumbleSegment soft = PresetSegments(HapticPreset::SoftImpact)[0];
    // Compared as a ratio of light to heavy motor, so the overall strength of the two presets
    // plays no part.
    EXPECT_GT(rigid.high / rigid.low, soft.high / soft.low);
}

TEST(RumblePattern, PointsAreSortedCleanedAndClamped) {
    HapticPattern pattern;
    // Of the six points three survive. The NaN and infinite starts are dropped along with the
    // silent point, the start of -1.0 becomes 0, and sorting puts the rest at 0, 0.1 and 0.4 s.
    pattern.points = {{0.4f, 1.0f, 0.5f, 0.1f},    {std::nanf(""), 1.0f, 0.5f},
                      {-1.0f, 0.5f, 0.5f, 0.0f},   {0.2f, 0.0f, 0.5f, 0.3f},  // silent: dropped
                      {0.1f, 0.8f, 0.5f, 1000.0f}, {std::numeric_limits<float>::infinity(), 1.0f, 0.5f}};
    const auto segments = PatternSegments(pattern);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].start, 0.0f);
    // A point without a duration is a tap and gets the length of a transient of its sharpness.
    EXPECT_FLOAT_EQ(segments[0].duration, TransientSeconds(0.5f));
    EXPECT_FLOAT_EQ(segments[1].start, 0.1f);
    EXPECT_EQ(segments[1].duration, MaxHapticSeconds);
    EXPECT_FLOAT_EQ(segments[2].start, 0.4f);
    EXPECT_FLOAT_EQ(segments[2].duration, 0.1f);
}

TEST(RumblePattern, ARumbleWaveformWinsOverPoints) {
    HapticPattern pattern;
    pattern.points = {{0.0f, 1.0f, 0.5f, 1.0f}};
    // Steps: 0.1 s strong, 0.2 s silent (a gap), 0.1 s with levels clamped and the high level missing.
    pattern.rumble = {{0.1f, 0.2f, 0.1f, -1.0f}, {0.8f, 0.0f, 3.0f}, {0.2f, 0.0f}};
    const auto segments = PatternSegments(pattern);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].start, 0.0f);
    EXPECT_FLOAT_EQ(segments[0].duration, 0.1f);
    EXPECT_FLOAT_EQ(segments[0].low, 0.8f);
    EXPECT_FLOAT_EQ(segments[0].high, 0.2f);
    EXPECT_FLOAT_EQ(segments[1].start, 0.3f);
    EXPECT_FLOAT_EQ(segments[1].low, 1.0f);
    EXPECT_EQ(segments[1].high, 0.0f);
}

class RumblePlayerTest : public testing::Test {
protected:
    // Steps the player at 60 frames per second, keeping every command it gives.
    std::vector<RumbleCommand> Run(float seconds) {
        std::vector<RumbleCommand> commands;
        // Rounded to whole frames, so 0.2 s is 12 steps even if the product comes out slightly
        // below 12.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i)
            if (auto c = player.Advance(1.0f / 60.0f)) commands.push_back(*c);
        return commands;
    }
    RumblePlayer player;
};

TEST_F(RumblePlayerTest, TransientStartsAtOnceAndEndsWithMotorsOff) {
    const RumbleCommand first = player.Start(TransientSegments(1.0f, 0.5f));
    EXPECT_GT(first.low, 0.0f);
    EXPECT_FLOAT_EQ(first.duration, TransientSeconds(0.5f));
    const auto later = Run(0.2f);
    // The first command came from Start, so the one left is the switch-off at the end of the tap.
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].low, 0.0f);
    EXPECT_EQ(later[0].high, 0.0f);
    EXPECT_FALSE(player.Active());
    // A finished player stays quiet and does not repeat the switch-off.
    EXPECT_FALSE(player.Advance(0.1f).has_value());
}

TEST_F(RumblePlayerTest, PlaysEveryTapOfAPattern) {
    HapticPattern pattern;
    pattern.points = {{0.0f, 1.0f, 0.5f}, {0.1f, 0.6f, 0.5f}, {0.2f, 0.3f, 0.5f}};
    // The first tap is returned by Start and not by Advance, so it has to be put in front by hand.
    std::vector<RumbleCommand> commands{player.Start(PatternSegments(pattern))};
    for (const RumbleCommand& c : Run(0.5f)) commands.push_back(c);
    std::vector<float> taps;
    for (const RumbleCommand& c : commands)
        if (c.low > 0.0f) taps.push_back(c.low);
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_GT(taps[0], taps[1]);
    EXPECT_GT(taps[1], taps[2]);
    EXPECT_EQ(commands.back().low, 0.0f);
    EXPECT_FALSE(player.Active());
}

TEST_F(RumblePlayerTest, ALongFrameDelaysATapButNeverDropsIt) {
    HapticPattern pattern;
    pattern.points = {{0.0f, 1.0f, 0.5f}, {0.1f, 0.5f, 0.5f}};
    player.Start(PatternSegments(pattern));
    // One step of 0.5 s jumps past the whole second tap, which was due at 0.1 s. It must still be
    // played, and for its full length rather than for what the clock has left of it.
    const auto late = player.Advance(0.5f);
    ASSERT_TRUE(late.has_value());
    EXPECT_FLOAT_EQ(late->low, Levels(0.5f, 0.5f).low);
    EXPECT_NEAR(late->duration, TransientSeconds(0.5f), 1e-5f);
}

TEST_F(RumblePlayerTest, AStrongerTapOverAHoldReturnsToTheHold) {
    HapticPattern pattern;
    pattern.points = {{0.0f, 0.3f, 0.5f, 0.5f}, {0.2f, 1.0f, 0.5f}};
    const RumbleCommand hold = player.Start(PatternSegments(pattern));
    // The hold is announced with its whole length, although the tap at 0.2 s will interrupt it.
    EXPECT_FLOAT_EQ(hold.duration, 0.5f);
    const auto commands = Run(0.6f);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_FLOAT_EQ(commands[0].low, Levels(1.0f, 0.5f).low);  // the tap
    EXPECT_FLOAT_EQ(commands[1].low, hold.low);                // back to the hold, for what is left of it
    // The hold ends at 0.5 s, so resuming at about 0.25 s leaves 0.25 s. The tolerance allows for
    // a change that falls up to one frame, about 0.017 s, late.
    EXPECT_NEAR(commands[1].duration, 0.25f, 0.02f);
    EXPECT_EQ(commands[2].low, 0.0f);
}

TEST_F(RumblePlayerTest, StopTurnsMotorsOffOnlyWhenRunning) {
    // An idle player returns no command, which spares the caller a needless call to the
    // controller.
    EXPECT_FALSE(player.Stop().has_value());
    player.Start(ContinuousSegments(1.0f, 0.5f, 2.0f));
    const auto off = player.Stop();
    ASSERT_TRUE(off.has_value());
    EXPECT_EQ(off->low, 0.0f);
    EXPECT_FALSE(player.Active());
    // The 2 s request was given up by Stop, so running past its end brings neither a rumble nor a
    // second switch-off.
    EXPECT_TRUE(Run(3.0f).empty());

    // Start returns a plain command even for an empty list: motors off, and the player stays
    // inactive.
    const RumbleCommand nothing = player.Start({});
    EXPECT_EQ(nothing.low, 0.0f);
    EXPECT_EQ(nothing.high, 0.0f);
    EXPECT_FALSE(player.Active());
}
