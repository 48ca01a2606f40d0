/*
 * Checks how a canvas derives its scale from the screen size and how anchors, pivot, position and
 * size place elements on it. The tests set a screen size on the event system and read rectangles
 * back in canvas units with y up, in screen pixels with y down, or as the Transform's world
 * position. The numbers build on a reference and starting screen of 1080 by 1920, where the scale
 * is 1. No frame is stepped in between, so a query right after a change has to see the new layout.
 */
#include <cmath>
#include <functional>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::UiRect;

namespace {

// The caller picks the tolerance, since values multiplied by the scale factor carry more rounding
// error than canvas units.
void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance) << what;
    EXPECT_NEAR(actual.size.x, expected.size.x, tolerance) << what;
    EXPECT_NEAR(actual.size.y, expected.size.y, tolerance) << what;
}

class CanvasLayout : public ui_test::UiTest {};

// The scale is width / 1080 to the power of 1 - match, times height / 1920 to the power of match.
// At 1080x2340 and match 0.5 that is the root of 1 * 1.21875, about 1.104. At 2160x960 it is the
// root of 2 * 0.5, which is 1, where a plain average of the ratios would give 1.25.
TEST_F(CanvasLayout, ScaleBlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f},   {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920.0f)},
        {{1080, 2340}, 0.0f, 1.0f}, {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
        {{2160, 960}, 0.5f, 1.0f},  // twice as wide, half as tall: the ratios cancel
        {{1080, 1920}, 0.3f, 1.0f},
    };
    GameObject& object = MakeCanvas();
    Canvas& canvas = *object.GetComponent<Canvas>();
    for (const Case& c : cases) {
        events.SetScreenSize(c.screen);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // Size() is in canvas units, so multiplying by the scale gives back the screen, whatever
        // the match value.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), c.screen.x, 1e-2f);
        EXPECT_NEAR(canvas.Size().y * canvas.ScaleFactor(), c.screen.y, 1e-2f);
        const UiRect root = canvas.GetRectTransform().ScreenRect();
        ExpectRectNear(root, {{0, 0}, c.screen}, 1e-2f, "the canvas covers the screen");
    }
}

// Sizes and insets that make no sense throw, while a match value above the range is clamped: 7
// becomes 1.
TEST_F(CanvasLayout, BadCanvasAndScreenSettingsAreRejected) {
    Canvas& canvas = *MakeCanvas().GetComponent<Canvas>();
    EXPECT_THROW(canvas.SetReferenceResolution({0, 1920}), std::invalid_argument);
    EXPECT_THROW(events.SetScreenSize({1080, -5}), std::invalid_argument);
    EXPECT_THROW(events.SetScreenSize({NAN, 100}), std::invalid_argument);
    canvas.SetMatchWidthOrHeight(7.0f);
    EXPECT_EQ(canvas.MatchWidthOrHeight(), 1.0f);
    EXPECT_THROW(events.SetSafeAreaInsets({0, -1, 0, 0}), std::invalid_argument);
}

TEST_F(CanvasLayout, SafeAreaIsTheScreenWithoutItsInsets) {
    EXPECT_EQ(events.SafeArea().size, glm::vec2(1080, 1920)) << "no insets until the runner reports some";
    events.SetScreenSize({1080, 2340});
    // The order is top, bottom, left, right: the width left is 1080 - 10 - 20 = 1050 and the
    // height 2340 - 100 - 60 = 2180.
    events.SetSafeAreaInsets({100, 60, 10, 20});
    EXPECT_EQ(events.SafeArea().min, glm::vec2(10, 60)) << "measured from the bottom-left corner";
    EXPECT_EQ(events.SafeArea().size, glm::vec2(1050, 2180));
    // Together 4000, more than the height of 2340; the size stops at 0 and does not turn negative.
    events.SetSafeAreaInsets({2000, 2000, 0, 0});
    EXPECT_EQ(events.SafeArea().size.y, 0.0f) << "insets covering the screen leave an empty area";
}

// The expected rectangles are functions of the canvas size C, because the second screen has
// another shape and so changes C as well as the scale.
TEST_F(CanvasLayout, AnchorsAndPivotsPlaceElementsAtBothAspectRatios) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        // Expected rectangle in canvas units (bottom-left origin) for a canvas of size C.
        std::function<UiRect(glm::vec2 C)> expected;
    };
    const Case cases[] = {
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {200, 100},
         [](glm::vec2 C) {
             // The pivot is the top-left corner, 30 below the canvas top, and the box hangs 100
             // down from it: C.y - 30 - 100.
             return UiRect{{20, C.y - 130}, {200, 100}};
         }},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         [](glm::vec2 C) {
             // With stretched anchors sizeDelta is added to the anchored span, so -40 leaves C -
             // 40, centred with a margin of 20 on each side.
             return UiRect{{20, 20}, {C.x - 40, C.y - 40}};
         }},
        {"bottom centre",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 50},
         {300, 120},
         [](glm::vec2 C) {
             return UiRect{{C.x / 2 - 150, 50}, {300, 120}};
         }},
        {"right edge strip",
         {1, 0},
         {1, 1},
         {1, 0.5f},
         {-10, 0},
         {80, -200},
         [](glm::vec2 C) {
             // Stretched in height only: the width is sizeDelta's own 80. The pivot on the right
             // edge sits 10 in from the canvas edge, so the left edge is at C.x - 10 - 80.
             return UiRect{{C.x - 90, 100}, {80, C.y - 200}};
         }},
        {"centre anchor, corner pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 20},
         {100, 50},
         [](glm::vec2 C) {
             return UiRect{{C.x / 2 + 10, C.y / 2 + 20}, {100, 50}};
         }},
    };
    GameObject& canvasObject = MakeCanvas();
    Canvas& canvas = *canvasObject.GetComponent<Canvas>();
    for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(1080, 2340)}) {
        events.SetScreenSize(screen);
        const float s = canvas.ScaleFactor();
        const glm::vec2 C = screen / s;
        for (const Case& c : cases) {
            GameObject& element =
                MakeElement(canvasObject, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
            const RectTransform& rect = *element.GetComponent<RectTransform>();
            const UiRect want = c.expected(C);
            const std::string what = std::string(c.name) + " at " + std::to_string(int(screen.x)) + "x" +
                                     std::to_string(int(screen.y));
            ExpectRectNear(rect.CanvasRect(), want, 1e-2f, what + " (canvas units)");
            // Screen pixels count from the top-left corner, y down.
            const UiRect pixels{{want.min.x * s, screen.y - (want.min.y + want.size.y) * s}, want.size * s};
            // For the top-left case at 540x960 the scale is 0.5 and C.y is 1920. The top edge at
            // 1890 units is 945 pixels up, so the rectangle starts 960 - 945 = 15 pixels from the
            // top.
            ExpectRectNear(rect.ScreenRect(), pixels, 2e-2f, what + " (pixels)");
            // The Transform sits at the pivot, in UI world space (pixels from the bottom-left corner).
            const glm::vec3 world = element.GetTransform().WorldPosition();
            EXPECT_NEAR(world.x, (want.min.x + want.size.x * c.pivot.x) * s, 2e-2f) << what;
            EXPECT_NEAR(world.y, (want.min.y + want.size.y * c.pivot.y) * s, 2e-2f) << what;
            engine::Object::DestroyImmediate(element);
        }
    }
}

TEST_F(CanvasLayout, ChildrenFollowWhenTheirParentOrTheScreenChanges) {
    GameObject& canvasObject = MakeCanvas();
    GameObject& panel =
        MakeElement(canvasObject, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    GameObject& fill = MakeElement(panel, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    RectTransform& fillRect = *fill.GetComponent<RectTransform>();
    EXPECT_EQ(fillRect.Size(), glm::vec2(380, 280));

    panelRect.SetSizeDelta({600, 100});
    EXPECT_EQ(fillRect.Size(), glm::vec2(580, 80));
    // The panel is now 600x100 around the canvas centre (540, 960), so its corner is (240, 910),
    // and the fill keeps its margin of 10.
    ExpectRectNear(fillRect.CanvasRect(), {{240 + 10, 910 + 10}, {580, 80}}, 1e-3f,
                   "inside the resized panel");

    // A full-screen panel follows the screen; the drawn pass lays out without any query in between.
    panelRect.SetAnchors({0, 0}, {1, 1});
    panelRect.SetSizeDelta({0, 0});
    events.SetScreenSize({540, 1170});
    // The check below goes through the fill's Transform, which must hold the new layout by then.
    canvasObject.GetComponent<Canvas>()->UpdateLayout();
    const float s = canvasObject.GetComponent<Canvas>()->ScaleFactor();
    const glm::vec3 fillCorner = fill.GetTransform().TransformPoint({fillRect.Rect().min, 0});
    EXPECT_NEAR(fillCorner.x, 10 * s, 1e-3f);
    EXPECT_NEAR(fillCorner.y, 10 * s, 1e-3f);
}

TEST_F(CanvasLayout, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject& canvasObject = MakeCanvas();
    GameObject& badge = MakeElement(canvasObject, "Badge", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {100, 100});
    RectTransform& rect = *badge.GetComponent<RectTransform>();
    // The layout has to place the Transform before its position is read, or the offset below would
    // be added to a stale one.
    rect.UpdateLayout();

    // A tween moves the Transform; the element keeps that offset from its corner when the screen changes.
    badge.GetTransform().SetLocalPosition(badge.GetTransform().LocalPosition() + glm::vec3(-15, 5, 0));
    // The move is read back as a change of anchored position: (-40, -40) plus (-15, 5).
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(-55, -35));
    events.SetScreenSize({1080, 2340});
    const glm::vec2 C = canvasObject.GetComponent<Canvas>()->Size();
    // The pivot is the top-right corner, so the opposite corner lies at C.x - 55 - 100 and C.y -
    // 35 - 100.
    ExpectRectNear(rect.CanvasRect(), {{C.x - 155, C.y - 135}, {100, 100}}, 1e-2f, "kept from the corner");

    // Setting a world position (as code following a 3D point does) lands the pivot there.
    badge.GetTransform().SetWorldPosition({300, 400, 0});
    const UiRect pixels = rect.ScreenRect();
    // With the pivot in the top-right corner, the right edge lands on x = 300, and the top edge
    // 400 pixels up, which is 1940 down from the top.
    EXPECT_NEAR(pixels.min.x + pixels.size.x, 300, 1e-2f);
    EXPECT_NEAR(pixels.min.y, 2340 - 400, 1e-2f);
}

TEST_F(CanvasLayout, TransformScaleScalesAboutThePivot) {
    GameObject& canvasObject = MakeCanvas();
    GameObject& window = MakeBox(canvasObject, "Window", {100, 100}, {200, 100});
    window.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    GameObject& child = MakeElement(window, "Child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    window.GetComponent<RectTransform>()->UpdateLayout();
    window.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The box's pivot moved to its centre, so the box is (0, 50)-(200, 150) around the centre (100, 100).
    ExpectRectNear(child.GetComponent<RectTransform>()->CanvasRect(), {{50, 75}, {100, 50}}, 1e-3f,
                   "half size");
    EXPECT_EQ(child.GetComponent<RectTransform>()->Size(), glm::vec2(200, 100)) << "Size() is before scales";
}

TEST_F(CanvasLayout, ScreenPointsConvertToLocalPoints) {
    events.SetScreenSize({540, 960});
    GameObject& canvasObject = MakeCanvas();
    GameObject& box = MakeElement(canvasObject, "Box", {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 400}, {200, 100});
    const RectTransform& rect = *box.GetComponent<RectTransform>();
    // The box's centre is (300, 400) canvas units = (150, 200) pixels from the bottom-left corner.
    const glm::vec2 centre = rect.ScreenToLocalPoint({150, 960 - 200});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    // This point is (100, 175) pixels from the bottom-left, or (200, 350) units at scale 0.5.
    // Measured from the pivot at (300, 400) that is (-100, -50), the box's bottom-left corner.
    const glm::vec2 corner = rect.ScreenToLocalPoint({100, 960 - 175});
    EXPECT_NEAR(corner.x, -100, 1e-3f);
    EXPECT_NEAR(corner.y, -50, 1e-3f);
}

TEST_F(CanvasLayout, GraphicsAndCanvasesBringTheirOwnRectTransform) {
    auto object = GameObject::Create("Label", MakeCanvas().GetTransform());
    object->AddComponent<engine::Text>();
    EXPECT_NE(object->GetComponent<RectTransform>(), nullptr);
    auto bare = GameObject::Create("Bare", scene);
    bare->AddComponent<Canvas>();
    // A count of 1 also rules out a duplicate.
    EXPECT_EQ(bare->GetComponents<RectTransform>().size(), 1u);
}

// A canvas inside another keeps the rectangle its anchors give it and does not cover the screen,
// and the event system lists the outer canvas alone.
TEST_F(CanvasLayout, NestedCanvasIsAnOrdinaryElementOfTheOuterOne) {
    events.SetScreenSize({540, 960});
    GameObject& outer = MakeCanvas("Outer");
    GameObject& inner = MakeBox(outer, "Inner", {100, 100}, {300, 200});
    inner.AddComponent<Canvas>();
    EXPECT_FALSE(inner.GetComponent<Canvas>()->IsRootCanvas());
    ExpectRectNear(inner.GetComponent<RectTransform>()->CanvasRect(), {{100, 100}, {300, 200}}, 1e-3f,
                   "laid out");
    ASSERT_EQ(events.Canvases().size(), 1u);
    EXPECT_EQ(events.Canvases().front(), outer.GetComponent<Canvas>());
}

}  // namespace
