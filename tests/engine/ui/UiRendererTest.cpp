/*
 * Checks the draw list that the renderer builds from live canvases: order, pixel geometry, colour
 * and alpha, culling, and how shadows and fills become quads. The fixture gives images a number in
 * their red channel, so a list of quads can be read back as a list of tags. A test sets up a tree,
 * builds, compares, often changes something, and builds again. Raycasts and button presses are
 * included where hit testing has to agree with, or differ from, what is drawn.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::CanvasGroup;
using engine::FrameData;
using engine::GameObject;
using engine::ImageShape;
using engine::UiImage;
using engine::UiQuad;

namespace {

class DrawList : public ui_test::UiTest {
protected:
    engine::UiRenderer renderer;
    FrameData frame;
    // Describes the latest Build call only, so counts have to be checked before the next one.
    engine::UiDrawStats stats;

    /// An image whose red channel identifies it in the draw list.
    UiImage& Tagged(GameObject& parent, int tag, glm::vec2 min, glm::vec2 size) {
        UiImage& image = MakeImage(parent, "Image" + std::to_string(tag), min, size);
        image.SetColour({tag / 100.0f, 0, 0, 1});
        return image;
    }
    // Empties the frame, builds it anew and returns only the quads. Text runs stay in frame.ui, so
    // an index into the result can differ from the index in the frame.
    std::vector<UiQuad> Build() {
        frame.ui.clear();
        stats = renderer.BuildDrawList(events, frame);
        std::vector<UiQuad> quads;
        for (const auto& element : frame.ui) {
            if (const auto* quad = std::get_if<UiQuad>(&element)) quads.push_back(*quad);
        }
        return quads;
    }
    static std::vector<int> Tags(const std::vector<UiQuad>& quads) {
        std::vector<int> tags;
        // Rounding matters: a tag divided by 100 and multiplied back as a float may land just
        // below the whole number, and a plain cast would then give the tag before it.
        for (const UiQuad& q : quads) tags.push_back(static_cast<int>(std::lround(q.colour.r * 100)));
        return tags;
    }
};

TEST_F(DrawList, CanvasesDrawBySortOrderAndObjectsInHierarchyOrder) {
    // Created first but with the higher sort order, so its image must come last: sort order wins
    // over creation order.
    GameObject& front = MakeCanvas("Front", 1);
    GameObject& back = MakeCanvas("Back", 0);
    Tagged(front, 9, {0, 0}, {100, 100});
    UiImage& first = Tagged(back, 1, {0, 0}, {100, 100});
    // A child draws after its parent but before the parent's next sibling, which puts 2 between 1
    // and 3.
    Tagged(first.GetGameObject(), 2, {10, 10}, {50, 50});
    Tagged(back, 3, {200, 0}, {100, 100});
    // A second graphic on the same object draws after the first, in component order.
    first.GetGameObject().AddComponent<engine::Text>().SetText("x");
    EXPECT_EQ(Tags(Build()), (std::vector<int>{1, 2, 3, 9}));
    // Four images and one text. The text takes index 1, ahead of the child image 2, because an
    // object's own graphics all come before its children's.
    ASSERT_EQ(frame.ui.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<engine::TextRun>(frame.ui[1]))
        << "the text sits on its own object's image";
    EXPECT_EQ(stats.canvases, 2);
    EXPECT_EQ(stats.graphics, 5);

    // -1 sorts below the other canvas's 0, so 9 moves to the front of the list.
    front.GetComponent<engine::Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(Tags(Build()), (std::vector<int>{9, 1, 2, 3}));
    // Deactivating an object removes its whole subtree, so 2 goes along with 1. Disabling a
    // component, as on the next line, removes just that graphic.
    back.Find("Image1")->SetActive(false);
    back.Find("Image3")->GetComponent<UiImage>()->SetEnabled(false);
    EXPECT_EQ(Tags(Build()), (std::vector<int>{9}));
}

TEST_F(DrawList, KeptListsFollowEveryChangeOfTheTree) {
    // Draw lists and raycasts reuse the last walk of a canvas until something in its subtree (or the
    // screen) changes: every kind of change must show in the very next list, after lists were built from
    // the old state, in the canvas it happened in and in a second canvas that it may or may not touch.
    struct Case {
        const char* name;
        // Makes one change to a freshly built tree; the fields after it describe the list expected
        // right afterwards.
        std::function<void(GameObject& canvas, GameObject& row, GameObject& other)> change;
        std::vector<int> tags;
        glm::vec2 firstAt;            // canvas units, lower-left corner of the first quad
        glm::vec2 otherAt{100, 400};  // the same for the other canvas's quad (tag 8)
    };
    // Where tag 1 starts: the row's corner (0, 100) plus the image's offset (100, 0).
    const glm::vec2 start{100, 100};
    const std::vector<Case> cases{
        {"nothing", [](GameObject&, GameObject&, GameObject&) {}, {1, 2, 3, 8}, start},
        {"an anchored position",
         [](GameObject&, GameObject& row, GameObject&) {
             // Positions are relative to the row, so the corner moves to (0 + 150, 100 + 30) =
             // (150, 130).
             row.Find("Image1")->GetComponent<engine::RectTransform>()->SetAnchoredPosition({150, 30});
         },
         {1, 2, 3, 8},
         {150, 130}},
        {"a size",
         [](GameObject&, GameObject& row, GameObject&) {
             // Shrinking leaves the lower-left corner in place. The height still matters, because
             // the check below derives the quad's upper edge from it.
             row.Find("Image1")->GetComponent<engine::RectTransform>()->SetSizeDelta({10, 10});
         },
         {1, 2, 3, 8},
         start},
        {"a parent's Transform moved directly",
         [](GameObject&, GameObject& row, GameObject&) {
             // The row has no graphic of its own, so the move shows only through its children: 100
             // + 40 = 140.
             row.GetTransform().SetLocalPosition(row.GetTransform().LocalPosition() + glm::vec3(0, 40, 0));
         },
         {1, 2, 3, 8},
         {100, 140}},
        {"an element destroyed",
         [](GameObject&, GameObject& row, GameObject&) {
             engine::Object::DestroyImmediate(*row.Find("Image2"));
         },
         {1, 3, 8},
         start},
        {"an element added",
         [this](GameObject&, GameObject& row, GameObject&) {
             Tagged(row, 4, {600, 0}, {50, 50});
         },
         {1, 2, 3, 4, 8},
         start},
        {"a graphic added to a plain element",
         [](GameObject&, GameObject& row, GameObject&) {
             // The element existed in the earlier walk but drew nothing. Red 0.05 reads back as
             // tag 5, placed after 3 because the element is the row's last child.
             row.Find("Plain")->AddComponent<UiImage>().SetColour({0.05f, 0, 0, 1});
         },
         {1, 2, 3, 5, 8},
         start},
        {"a sibling moved first",
         [](GameObject&, GameObject& row, GameObject&) { row.Find("Image3")->SetSiblingIndex(0); },
         {3, 1, 2, 8},
         {700, 100}},
        {"an element moved to another parent",
         [](GameObject& canvas, GameObject& row, GameObject&) {
             // Image1 becomes the canvas's last child, after the row, so it draws after 2 and 3.
             // The first quad is then tag 2 at (300, 100).
             row.Find("Image1")->GetTransform().SetParent(&canvas.GetTransform(), false);
         },
         {2, 3, 1, 8},
         {300, 100}},
        {"the screen resized",
         [this](GameObject&, GameObject&, GameObject&) {
             // Positions in canvas units stay the same; only the scale factor applied to them
             // below changes.
             events.SetScreenSize({540, 960});
         },
         {1, 2, 3, 8},
         start},
        {"an element moved to the other canvas",
         [](GameObject&, GameObject& row, GameObject& other) {
             // Both canvases are affected: the first loses tag 1, and the second draws it after 8,
             // its earlier child.
             row.Find("Image1")->GetTransform().SetParent(&other.GetTransform(), false);
         },
         {2, 3, 8, 1},
         {300, 100}},
        {"a move in the other canvas only",
         [](GameObject&, GameObject&, GameObject& other) {
             other.Find("Image8")->GetComponent<engine::RectTransform>()->SetAnchoredPosition({100, 500});
         },
         {1, 2, 3, 8},
         start,
         {100, 500}},
        {"values set to what they hold",
         [](GameObject&, GameObject& row, GameObject&) {
             auto* rect = row.Find("Image1")->GetComponent<engine::RectTransform>();
             // Writing back the present values must leave the list as it was.
             rect->SetSizeDelta(rect->SizeDelta());
             rect->SetAnchoredPosition(rect->AnchoredPosition());
             row.GetTransform().SetLocalPosition(row.GetTransform().LocalPosition());
         },
         {1, 2, 3, 8},
         start},
        {"the canvas's reference resolution",
         [](GameObject& canvas, GameObject&, GameObject&) {
             // Doubling the reference on the same screen changes this canvas's scale but not the
             // other's, which is why the checks ask each canvas for its own factor.
             canvas.GetComponent<engine::Canvas>()->SetReferenceResolution({2160, 3840});
         },
         {1, 2, 3, 8},
         start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, because the case that resizes the screen would otherwise leave
        // the smaller size to the cases after it.
        events.SetScreenSize({1080, 1920});
        GameObject& canvas = MakeCanvas(c.name);
        GameObject& row = MakeBox(canvas, "Row", {0, 100}, {1000, 200});
        Tagged(row, 1, {100, 0}, {100, 100});
        Tagged(row, 2, {300, 0}, {100, 100});
        Tagged(row, 3, {700, 0}, {100, 100});
        MakeBox(row, "Plain", {900, 0}, {50, 50});
        GameObject& other = MakeCanvas("Other", 1);
        Tagged(other, 8, {100, 400}, {100, 100});
        // This build and the raycast below must run before the change: they create the kept lists
        // that the change then has to make stale. The point (150, 150) lies inside tag 1, which
        // covers 100 to 200 both ways.
        ASSERT_EQ(Tags(Build()), (std::vector<int>{1, 2, 3, 8}));
        ASSERT_TRUE(events.Raycast(Screen({150, 150})));

        c.change(canvas, row, other);
        const auto quads = Build();
        EXPECT_EQ(Tags(quads), c.tags);
        ASSERT_FALSE(quads.empty());
        // Read after the change, since resizing the screen or altering the reference resolution
        // gives a new factor.
        const float scale = canvas.GetComponent<engine::Canvas>()->ScaleFactor();
        const glm::vec2 corner = c.firstAt * scale;
        // Canvas y counts up from the bottom, while a quad's position is its upper-left corner
        // counted from the top. So both the corner's height and the quad's own are subtracted: at
        // scale 1, tag 1 starts at 1920 - 100 - 100 = 1720.
        EXPECT_EQ(quads[0].position, glm::vec2(corner.x, events.ScreenSize().y - corner.y - quads[0].size.y));
        // Raycasts read the same lists: the first quad is hit where it is drawn now.
        const auto hit = events.Raycast(quads[0].position + quads[0].size * 0.5f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(std::lround(hit->graphic->Colour().r * 100), c.tags[0]);
        // Quads come in the order of the expected tags, so the index of 8 there is also its index
        // among the quads.
        const auto eight = std::find(c.tags.begin(), c.tags.end(), 8) - c.tags.begin();
        const glm::vec2 otherCorner = c.otherAt * other.GetComponent<engine::Canvas>()->ScaleFactor();
        EXPECT_EQ(quads.at(eight).position,
                  glm::vec2(otherCorner.x, events.ScreenSize().y - otherCorner.y - quads.at(eight).size.y));
        // Both canvases have to go before the next round, or their quads would appear in its list
        // too.
        engine::Object::DestroyImmediate(canvas);
        engine::Object::DestroyImmediate(other);
    }
}

TEST_F(DrawList, ElementsAreInScreenPixelsWithUnitsScaled) {
    events.SetScreenSize({540, 960});
    GameObject& canvas = MakeCanvas();
    UiImage& image = Tagged(canvas, 5, {100, 200}, {300, 100});
    image.SetShape(ImageShape::RoundedRect);
    image.SetRadius(40);
    image.SetFillAmount(0.25f);
    image.SetFillMethod(engine::FillMethod::Radial360);
    const auto quads = Build();
    ASSERT_EQ(quads.size(), 1u);
    // At scale 0.5 the left edge is 100 * 0.5 = 50. The upper edge lies at (200 + 100) * 0.5 = 150
    // pixels from the bottom, hence 960 - 150.
    EXPECT_EQ(quads[0].position, glm::vec2(50, 960 - 150));
    EXPECT_EQ(quads[0].size, glm::vec2(150, 50));
    EXPECT_EQ(quads[0].shape, engine::UiShape::RoundedRect);
    // The radius is a length and is scaled with the canvas, 40 to 20. The fill amount is a
    // fraction and passes through unchanged.
    EXPECT_FLOAT_EQ(quads[0].radius, 20);
    EXPECT_FLOAT_EQ(quads[0].fillAmount, 0.25f);
    EXPECT_EQ(quads[0].fillMethod, engine::FillMethod::Radial360);
}

TEST_F(DrawList, GroupAlphaMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
    GameObject& canvas = MakeCanvas();
    GameObject& outer = MakeBox(canvas, "Outer", {0, 0}, {500, 500});
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& inner = MakeBox(outer, "Inner", {0, 0}, {500, 500});
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    UiImage& image = Tagged(inner, 1, {0, 0}, {100, 100});
    image.SetAlpha(0.8f);
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Build().at(0).colour.a, 0.8f * 0.25f);
    // The inner group now shuts out the outer one, leaving 0.8 * 0.5 = 0.4.
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(Build().at(0).colour.a, 0.8f * 0.5f);
    // Disabling the inner group drops its alpha and its ignore flag together, so the outer group
    // counts again. The result is 0.4 as before, but now from the outer alpha.
    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(Build().at(0).colour.a, 0.8f * 0.5f) << "a disabled group does not count";
    // Reaches the image because the disabled inner group no longer blocks it. A graphic with no
    // alpha left counts as culled and adds no quad.
    outer.GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(Build().empty());
    EXPECT_EQ(stats.culled, 1);
}

TEST_F(DrawList, OffScreenElementsAreLeftOut) {
    GameObject& canvas = MakeCanvas();
    Tagged(canvas, 1, {-200, 100}, {150, 100});  // left of the screen
    Tagged(canvas, 2, {-100, 100}, {150, 100});  // partly on screen
    Tagged(canvas, 3, {500, 2000}, {100, 100});  // above the screen
    Tagged(canvas, 4, {500, 500}, {0, 100});     // no area
    // Tag 2 spans x from -100 to 50, and that small overlap is enough to keep it. The element
    // without area is counted as culled along with the two outside the screen.
    EXPECT_EQ(Tags(Build()), std::vector<int>{2});
    EXPECT_EQ(stats.culled, 3);
}

TEST_F(DrawList, PressedButtonsShrinkWithTheirContentAboutTheirPivot) {
    GameObject& canvas = MakeCanvas();
    UiImage& image = Tagged(canvas, 1, {100, 100}, {400, 200});
    image.GetRectTransform().SetPivot({0.5f, 0.5f});
    // With the pivot in the middle the position names the centre, so the button still covers x 100
    // to 500 and y 100 to 300.
    image.GetRectTransform().SetAnchoredPosition({300, 200});  // centred at (300, 200)
    engine::Button& button = image.GetGameObject().AddComponent<engine::Button>();
    // Without a fade the pressed look can be compared right after Process, with no time steps in
    // between.
    button.SetColours({.fadeDuration = 0});
    button.SetPressScale(0.5f);
    Tagged(image.GetGameObject(), 2, {0, 0},
           {100, 100});  // the child's lower-left corner sits at the button's

    events.InjectPointerDown(Screen({300, 200}));
    events.Process();
    const auto pressed = Build();
    ASSERT_EQ(pressed.size(), 2u);
    // Halving about (300, 200) gives x 200 to 400 and y 150 to 250, and the quad starts at the
    // upper-left corner (200, 250).
    EXPECT_EQ(pressed[0].position, Screen({200, 250}));
    EXPECT_EQ(pressed[0].size, glm::vec2(200, 100));
    // The child shrinks about the button's pivot, not its own: its corner (100, 100) moves halfway
    // to (300, 200), to (200, 150). With 50 units of height its upper edge is at 200.
    EXPECT_EQ(pressed[1].position, Screen({200, 200}));
    EXPECT_EQ(pressed[1].size, glm::vec2(50, 50));
    // Hit testing keeps the laid-out rectangle, so the release near the edge still clicks.
    bool clicked = false;
    auto sub = button.OnClick([&clicked] { clicked = true; });
    // This point is outside the shrunken quad but inside the full button. A hit test on the drawn
    // size would miss the button here and lose the click.
    events.InjectPointerUp(Screen({110, 110}));
    events.Process();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Build()[0].size, glm::vec2(400, 200));
}

TEST_F(DrawList, TintsShadowsAndFillOriginsReachTheQuads) {
    GameObject& canvas = MakeCanvas();
    UiImage& tinted = Tagged(canvas, 50, {0, 0}, {100, 100});
    // The tint multiplies the colour channel by channel: red 0.5 * 0.5 = 0.25 and alpha 1 * 0.5 =
    // 0.5.
    tinted.SetTint({0.5f, 1, 1, 0.5f});
    auto quads = Build();
    EXPECT_FLOAT_EQ(quads.at(0).colour.r, 0.25f);
    EXPECT_FLOAT_EQ(quads.at(0).colour.a, 0.5f);
    // Removed at once so that the next build holds the shadow's quads alone.
    engine::Object::DestroyImmediate(tinted.GetGameObject());

    UiImage& shadow = MakeImage(canvas, "Shadow", {100, 100}, {200, 100});
    shadow.SetShape(ImageShape::SoftShadow);
    shadow.SetRadius(10);
    shadow.SetSoftness(40);
    shadow.SetColour({0, 0, 0, 0.4f});
    quads = Build();
    // One soft shadow turns into four rounded rectangles, stacked about the same centre and
    // growing from first to last.
    ASSERT_EQ(quads.size(), 4u);
    float coverage = 0;  // what the stacked layers add up to at the centre
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].shape, engine::UiShape::RoundedRect);
        const glm::vec2 centre = quads[i].position + quads[i].size * 0.5f;
        EXPECT_NEAR(centre.x, 200, 1e-3f);
        EXPECT_NEAR(centre.y, Screen({0, 150}).y, 1e-3f);
        if (i > 0) {
            EXPECT_GT(quads[i].size.x, quads[i - 1].size.x);
        }
        // Each layer covers its alpha's share of what still shows through. Two layers of 0.5 would
        // give 0.75, not 1. All four together must come to the shadow's own alpha of 0.4.
        coverage = coverage + quads[i].colour.a * (1 - coverage);
    }
    EXPECT_NEAR(coverage, 0.4f, 1e-4f);
    EXPECT_NEAR(quads.front().size.x, 200 - 30, 1e-3f) << "the blur spreads both ways from the edge";
    EXPECT_NEAR(quads.back().size.x, 200 + 30, 1e-3f);
    engine::Object::DestroyImmediate(shadow.GetGameObject());

    UiImage& bar = MakeImage(canvas, "Bar", {100, 100}, {200, 40});
    bar.SetFillAmount(0.25f);
    bar.SetFillOrigin(engine::FillOrigin::Right);
    quads = Build();
    // A plain rectangle is cut before it reaches the list. A quarter of the bar's 200 units is 50,
    // taken from the right end at 300, so the quad starts at x = 250. Its amount is 1, or the fill
    // would be applied twice.
    EXPECT_EQ(quads.at(0).position, Screen({250, 140}));
    EXPECT_EQ(quads.at(0).size, glm::vec2(50, 40));
    EXPECT_EQ(quads.at(0).fillAmount, 1.0f);
    // The same fill on a rounded shape keeps the whole quad and hands the amount on, so exactly
    // one of the two places does the cutting.
    bar.SetShape(ImageShape::RoundedRect);
    quads = Build();
    EXPECT_EQ(quads.at(0).size, glm::vec2(200, 40)) << "the renderer cuts rounded shapes itself";
    EXPECT_EQ(quads.at(0).fillAmount, 0.25f);
}

}  // namespace
