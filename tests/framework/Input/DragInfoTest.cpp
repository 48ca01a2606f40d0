/*
 * Checks DragInfo, a value that describes one step of a drag. CreateInitialDrag sets start,
 * previous and current to the same point; UpdateDrag builds the next step from the last one,
 * keeping the start and turning the old current position into the previous one. Deltas and
 * rotations are then derived from those three points.
 */
#include <gtest/gtest.h>

#include "framework/Input/detail/DragInfo.h"

using orvane::DragInfo;

namespace {

TEST(DragInfo, StepsKeepTheStartAndTakeThePreviousStepsPosition) {
    const DragInfo first = DragInfo::CreateInitialDrag({10, 20});
    EXPECT_EQ(first.StartPosition(), glm::vec2(10, 20));
    EXPECT_EQ(first.PreviousPosition(), glm::vec2(10, 20));
    EXPECT_EQ(first.Delta(), glm::vec2(0, 0));

    const DragInfo second = DragInfo::UpdateDrag(first, {15, 18});
    const DragInfo third = DragInfo::UpdateDrag(second, {30, 40});
    EXPECT_EQ(third.StartPosition(), glm::vec2(10, 20));
    EXPECT_EQ(third.PreviousPosition(), glm::vec2(15, 18));
    EXPECT_EQ(third.CurrentPosition(), glm::vec2(30, 40));
    // The step delta is (30-15, 40-18), while the overall delta below it is measured from the
    // start: (30-10, 40-20).
    EXPECT_EQ(third.Delta(), glm::vec2(15, 22));
    EXPECT_EQ(third.OverallDelta(), glm::vec2(20, 20));
}

TEST(DragInfo, RotationsAreSignedDegreesAroundThePoint) {
    struct Case {
        const char* cover;
        glm::vec2 start, current, point;
        float degrees;
    };
    // Half a turn comes out as +180, not -180. A start lying on the pivot has no direction, so its
    // rotation is 0.
    const Case cases[] = {
        {"a quarter turn counter-clockwise", {1, 0}, {0, 1}, {0, 0}, 90.0f},
        {"a quarter turn clockwise", {0, 1}, {1, 0}, {0, 0}, -90.0f},
        {"around another point", {6, 5}, {5, 6}, {5, 5}, 90.0f},
        {"half a turn", {1, 0}, {-1, 0}, {0, 0}, 180.0f},
        {"no turn", {2, 2}, {4, 4}, {0, 0}, 0.0f},
        {"the start on the point", {0, 0}, {3, 1}, {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        const DragInfo drag = DragInfo::UpdateDrag(DragInfo::CreateInitialDrag(c.start), c.current);
        EXPECT_NEAR(drag.GetOverallRotation(c.point), c.degrees, 1e-3) << c.cover;
        EXPECT_NEAR(drag.GetDeltaRotation(c.point), c.degrees, 1e-3) << c.cover << ": one step, same angle";
    }
    // Overall, (1,0) to (-1,0) is 180 degrees, but the last step alone runs from (0,1) to (-1,0),
    // which is 90.
    const DragInfo twoSteps =
        DragInfo::UpdateDrag(DragInfo::UpdateDrag(DragInfo::CreateInitialDrag({1, 0}), {0, 1}), {-1, 0});
    EXPECT_NEAR(twoSteps.GetOverallRotation({0, 0}), 180.0f, 1e-3);
    EXPECT_NEAR(twoSteps.GetDeltaRotation({0, 0}), 90.0f, 1e-3);
}

TEST(DragInfo, TextFormWritesEveryVectorWithOneDecimal) {
    const DragInfo drag = DragInfo::UpdateDrag(
        DragInfo::UpdateDrag(DragInfo::CreateInitialDrag({12, 3.5f}), {12.26f, 4}), {-1.04f, 100});
    // Rounding happens when the text is written: 12.26 shows as 12.3, and the overall x of -1.04 -
    // 12 = -13.04 shows as -13.0.
    EXPECT_EQ(drag.ToString(),
              "(DragInfo) start position: (12.0, 3.5), previous position: (12.3, 4.0), current position: "
              "(-1.0, 100.0), "
              "delta: (-13.3, 96.0), overall delta: (-13.0, 96.5)");
}

}  // namespace
