/*
 * Checks the easing curves as plain functions from progress to value, along with the lookup
 * between eases and their names. Looping over AllEases applies the end-point and name checks to
 * every listed curve, while a table of known points and a sampled sweep check the shapes of
 * selected ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : engine::AllEases()) {
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        // Exact comparison is intended: a curve that only came close to 0 or 1 would leave a tween
        // slightly off its end value.
        EXPECT_EQ(engine::ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(ease, 1.0f), 1.0f);
        // Out-of-range progress is clamped, not extrapolated.
        EXPECT_EQ(engine::ApplyEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, EveryNameRoundTrips) {
    EXPECT_EQ(engine::AllEases().size(), 31u);
    for (Ease ease : engine::AllEases()) {
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
    }
    EXPECT_EQ(engine::EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(engine::EaseFromName("InOutSine"), Ease::InOutSine);
}

TEST(Ease, UnknownNameIsRejected) {
    // Lookup is case-sensitive: "OutBack" is found above, but "outback" is not. The Try form
    // reports a miss as an empty optional, the plain form by throwing.
    EXPECT_FALSE(engine::TryEaseFromName("outback").has_value());
    EXPECT_FALSE(engine::TryEaseFromName("").has_value());
    EXPECT_THROW(engine::EaseFromName("Wobble"), std::invalid_argument);
}

TEST(Ease, CurvesHaveTheirCharacter) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values follow from the powers: InQuint at 0.5 is 0.5^5 = 0.03125, and OutQuad is 1
    // - 0.5^2 = 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InQuart, 0.5f, 0.0625f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutBounce, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::ApplyEase(c.ease, c.t), c.expected, 1e-5f) << engine::EaseName(c.ease);
    }
    // Back overshoots past the end before settling; InBack dips below the start first.
    float maxOutBack = 0.0f;
    float minInBack = 0.0f;
    // Samples 0.01 to 0.99 only, since the end points are pinned to 0 and 1 and cannot show an
    // overshoot.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        maxOutBack = std::max(maxOutBack, engine::ApplyEase(Ease::OutBack, t));
        minInBack = std::min(minInBack, engine::ApplyEase(Ease::InBack, t));
    }
    EXPECT_GT(maxOutBack, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
}

}  // namespace
