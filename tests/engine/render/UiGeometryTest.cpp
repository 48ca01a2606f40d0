/*
 * Checks the triangles engine::UiGeometry makes from a list of quads and text runs, by reading
 * back its vertices, indices and batches. Small helpers make the elements, build them into a fresh
 * geometry and reduce the result to an area or a bounding box that can be compared with numbers
 * worked out by hand. In these coordinates y grows downwards and a quad's position is its top-left
 * corner. The shape tests pass no font. The text tests share one default font, and one of them
 * keeps a geometry across frames to compare it with fresh builds.
 */
#include "engine/render/detail/UiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/render/Font.h"

namespace {

using engine::FillMethod;
using engine::UiQuad;
using engine::UiShape;

// The defaults give a full rectangle, so a test names only what it varies. Colour and radius keep
// UiQuad's own defaults and are set afterwards where a test needs them.
UiQuad Quad(glm::vec2 position, glm::vec2 size, UiShape shape = UiShape::Rect, float fill = 1.0f,
            FillMethod method = FillMethod::Horizontal) {
    UiQuad q;
    q.position = position;
    q.size = size;
    q.shape = shape;
    q.fillAmount = fill;
    q.fillMethod = method;
    return q;
}

// A new geometry for each call means that no layout from an earlier build can influence the
// result. The font may be null: shapes do without it, and text is then counted but gives no
// vertices.
engine::UiGeometry Build(const std::vector<engine::UiElement>& ui, engine::Font* font = nullptr) {
    engine::UiGeometry g;
    g.Build(ui, font);
    return g;
}

// Adds half the absolute cross product of two edges for each triangle, so the winding does not
// matter. Overlapping triangles count twice, so use it on single shapes, not on layered ones. For
// corners (0,0), (10,0) and (0,10) the cross product is 100 and the area 50.
float Area(const engine::UiGeometry& g) {
    float area = 0.0f;
    const auto& v = g.Vertices();
    const auto& i = g.Indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        const glm::vec2 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Starts from a value far above the coordinates used here, so the first vertex replaces it.
// Without vertices the result stays 1e9, so it means something only once something was drawn.
glm::vec2 Min(const engine::UiGeometry& g) {
    glm::vec2 m(1e9f);
    for (const auto& v : g.Vertices()) {
        m = glm::min(m, v.position);
    }
    return m;
}

// Mirrors Min from the other end: without vertices it stays at -1e9.
glm::vec2 Max(const engine::UiGeometry& g) {
    glm::vec2 m(-1e9f);
    for (const auto& v : g.Vertices()) {
        m = glm::max(m, v.position);
    }
    return m;
}

TEST(UiGeometry, EveryVertexKnowsItsPlaceInTheFullShape) {
    // Cut fills must keep the outline of the whole shape: local = position - centre of the uncut rect.
    for (auto method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        // The uncut rect spans x 100 to 180 and y 200 to 240, so its centre is (140, 220) and its
        // half size (40, 20). Those numbers must hold for each method although only 0.4 of the
        // shape is drawn, or the rounded outline would shrink along with the fill.
        const auto g = Build({Quad({100, 200}, {80, 40}, UiShape::RoundedRect, 0.4f, method)});
        ASSERT_FALSE(g.Vertices().empty());
        for (const auto& v : g.Vertices()) {
            EXPECT_NEAR(v.local.x, v.position.x - 140.0f, 1e-3f);
            EXPECT_NEAR(v.local.y, v.position.y - 220.0f, 1e-3f);
            EXPECT_EQ(v.halfSize, glm::vec2(40, 20));
        }
    }
}

// The edges belong to a box from (100, 200) to (300, 300). Horizontal fills grow from the left, so
// 0.25 cuts at 100 + 0.25 * 200 = 150. Vertical fills grow from the bottom, so 0.25 cuts at 300 -
// 0.25 * 100 = 275 and 0.9 at 210.
struct LinearFillCase {
    std::string name;
    FillMethod method;
    float fill;
    // Expected cut edge: right edge for horizontal, top edge for vertical.
    float edge;
};

// Shows the case's name in test names and failure messages.
void PrintTo(const LinearFillCase& c, std::ostream* os) {
    *os << c.name;
}

class LinearFill : public testing::TestWithParam<LinearFillCase> {};

TEST_P(LinearFill, CutsAtTheFilledFraction) {
    const auto& c = GetParam();
    const auto g = Build({Quad({100, 200}, {200, 100}, UiShape::Rect, c.fill, c.method)});
    // Six indices are the two triangles of one quad: a linear cut moves an edge and adds no
    // geometry. Stopping here also keeps the bounds below from being taken of an empty shape.
    ASSERT_EQ(g.Indices().size(), 6u);
    if (c.method == FillMethod::Horizontal) {
        EXPECT_FLOAT_EQ(Max(g).x, c.edge);
        // The left side lies a little outside the box at x = 100 to leave room for the soft edge,
        // while the cut edge has to land exactly on the filled fraction.
        EXPECT_LT(Min(g).x, 100.0f) << "the uncut side keeps its anti-aliasing margin";
    } else {
        EXPECT_FLOAT_EQ(Min(g).y, c.edge);
        EXPECT_GT(Max(g).y, 300.0f) << "vertical fills grow from the bottom";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearFill,
    testing::Values(LinearFillCase{"HorizontalQuarter", FillMethod::Horizontal, 0.25f, 150},
                    LinearFillCase{"HorizontalHalf", FillMethod::Horizontal, 0.5f, 200},
                    LinearFillCase{"VerticalQuarter", FillMethod::Vertical, 0.25f, 275},
                    LinearFillCase{"VerticalAlmostFull", FillMethod::Vertical, 0.9f, 210}));

TEST(UiGeometry, EmptyOrInvalidFillsDrawNothingAndOverfullDrawsAll) {
    // NaN compares false with everything, so a plain "fill <= 0" test would let it through and
    // spread it into the vertex positions.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float fill : {0.0f, -1.0f, nan}) {
        for (auto method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
            const auto g = Build({Quad({0, 0}, {10, 10}, UiShape::Rect, fill, method)});
            EXPECT_TRUE(g.Vertices().empty()) << fill;
            // Quads() counts the elements in the list, not the ones that produced triangles.
            EXPECT_EQ(g.Quads(), 1) << "still counted";
        }
    }
    // The full area comes from the same builder and not from 10 * 10, because the anti-aliasing
    // margin makes the drawn shape larger than its box.
    const auto full = Build({Quad({0, 0}, {10, 10}, UiShape::Rect, 1.0f)});
    for (auto method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        // A fill of 7 has to behave as 1 for each method. For the radial one, the closed fan must
        // cover the same area as the plain quad, with no gap and no second turn.
        const auto over = Build({Quad({0, 0}, {10, 10}, UiShape::Rect, 7.0f, method)});
        EXPECT_FLOAT_EQ(Area(over), Area(full));
    }
    EXPECT_TRUE(Build({Quad({0, 0}, {0, 10})}).Vertices().empty()) << "zero width";
    UiQuad invisible = Quad({0, 0}, {10, 10});
    // Full transparency is another reason to emit nothing, though size and fill are valid.
    invisible.colour.a = 0.0f;
    EXPECT_TRUE(Build({invisible}).Vertices().empty());
}

// areaFraction is the expected share of the whole box's area. It equals the fill here only because
// each fill was picked at an angle where the two agree; in a wide box an eighth of a turn would
// cover a different share.
struct RadialCase {
    std::string name;
    glm::vec2 size;
    float fill;
    float areaFraction;
};

// Shows the case's name in test names and failure messages.
void PrintTo(const RadialCase& c, std::ostream* os) {
    *os << c.name;
}

class RadialFill : public testing::TestWithParam<RadialCase> {};

// The sector is clockwise from 12 o'clock; in a box centred on the pivot every quarter turn covers a
// quarter of the box, and in a square the first eighth reaches exactly the top-right corner.
TEST_P(RadialFill, CoversTheSweptPartOfTheBox) {
    const auto& c = GetParam();
    const auto g = Build({Quad({50, 50}, c.size, UiShape::Rect, c.fill, FillMethod::Radial360)});
    const auto whole = Build({Quad({50, 50}, c.size, UiShape::Rect, 1.0f, FillMethod::Radial360)});
    // Dividing by the full shape's area cancels the anti-aliasing margin that both contain. For
    // the square eighth, without the margin, the sector is a triangle with two legs of 50: 1250 of
    // 10000, or 0.125.
    EXPECT_NEAR(Area(g) / Area(whole), c.areaFraction, 1e-4f);
    // The fan starts at the centre and its first edge points straight up.
    const auto& v = g.Vertices();
    // The checks below read the centre and the first rim vertex by index, so stop if not even one
    // triangle exists.
    ASSERT_GE(v.size(), 3u);
    const glm::vec2 centre = glm::vec2(50, 50) + c.size * 0.5f;
    EXPECT_EQ(v[0].position, centre);
    EXPECT_NEAR(v[1].position.x, centre.x, 1e-4f);
    // Up means a smaller y.
    EXPECT_LT(v[1].position.y, centre.y);
    for (const auto& p : v) {
        // Rim vertices must stop at the box's sides. A fan drawn with a constant radius would
        // leave the box or fail to reach its corners.
        EXPECT_GE(p.position.x, Min(whole).x - 1e-3f);
        EXPECT_LE(p.position.x, Max(whole).x + 1e-3f);
        EXPECT_GE(p.position.y, Min(whole).y - 1e-3f);
        EXPECT_LE(p.position.y, Max(whole).y + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RadialFill,
                         testing::Values(RadialCase{"SquareEighth", {100, 100}, 0.125f, 0.125f},
                                         RadialCase{"SquareQuarter", {100, 100}, 0.25f, 0.25f},
                                         RadialCase{"WideHalf", {200, 60}, 0.5f, 0.5f},
                                         RadialCase{"TallThreeQuarters", {40, 160}, 0.75f, 0.75f}));

TEST(UiGeometry, RadialFillIsOnTheRightSideFirst) {
    // Clockwise from the top: a third of a turn stays in the right half of the box.
    const auto g = Build({Quad({0, 0}, {100, 100}, UiShape::Circle, 0.33f, FillMethod::Radial360)});
    // 0.33 of a turn is 118.8 degrees, past 3 o'clock but short of 6 o'clock, so no vertex may lie
    // left of the centre at x = 50. The small tolerance absorbs rounding in the sine and cosine.
    for (const auto& v : g.Vertices()) {
        EXPECT_GE(v.position.x, 50.0f - 1e-3f);
    }
}

TEST(UiGeometry, ShapesCarryTheirCornerRadius) {
    const auto rect = Build({Quad({0, 0}, {100, 40})});
    EXPECT_EQ(rect.Vertices()[0].radius, 0.0f);

    UiQuad rounded = Quad({0, 0}, {100, 40}, UiShape::RoundedRect);
    rounded.radius = 500.0f;
    // The short side is 40, so a radius of 500 comes down to 20. Anything larger would make
    // opposite corners overlap.
    EXPECT_EQ(Build({rounded}).Vertices()[0].radius, 20.0f) << "clamped to half the short side";

    // A circle in a wide rect is a centred circle, not an ellipse.
    const auto circle = Build({Quad({0, 0}, {100, 40}, UiShape::Circle)});
    const auto& v = circle.Vertices()[0];
    // The circle takes half the short side in both directions, which is 20.
    EXPECT_EQ(v.halfSize, glm::vec2(20, 20));
    EXPECT_EQ(v.radius, 20.0f);
    // Position minus local gives back the shape's centre, here half of the width 100.
    EXPECT_NEAR(v.position.x - v.local.x, 50.0f, 1e-4f);
}

TEST(UiGeometry, PanelsDrawShadowLipAndFaceWithTheFaceOnTop) {
    UiQuad panel = Quad({10, 10}, {300, 120}, UiShape::Panel);
    panel.radius = 30.0f;
    panel.colour = {1.0f, 0.6f, 0.2f, 1.0f};
    const auto g = Build({panel});
    // Three layers of four vertices each: 0 to 3 are the shadow, 4 to 7 the lip and 8 to 11 the
    // face. The face must come last because later triangles paint over earlier ones.
    ASSERT_EQ(g.Vertices().size(), 12u);
    const auto& face = g.Vertices()[8];
    EXPECT_EQ(face.colour, panel.colour);
    // The centre is 10 + 300 / 2 = 160 across and 10 + 120 / 2 = 70 down, so the face fills the
    // panel's own rect and the other layers do not shift it.
    EXPECT_NEAR(face.position.x - face.local.x, 160.0f, 1e-4f);
    EXPECT_NEAR(face.position.y - face.local.y, 70.0f, 1e-4f);
    EXPECT_GT(g.Vertices()[0].softness, 1.0f) << "the drop shadow is blurred";
    EXPECT_LT(g.Vertices()[4].colour.r, panel.colour.r) << "the lip is darker";
    // Shadow and lip are hidden behind the face's upper half, so they start at its middle.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_GE(g.Vertices()[i].position.y, 70.0f) << "vertex " << i;
    }
    EXPECT_GT(Max(g).y, 130.0f) << "and reach below the face";
}

// Loads the font once for the whole suite and lets the tests share it. They only read from it, and
// it is released after the last one.
class UiText : public testing::Test {
protected:
    static void SetUpTestSuite() { font = engine::Font::LoadDefault(); }
    static void TearDownTestSuite() { font.reset(); }
    static std::shared_ptr<engine::Font> font;
};
std::shared_ptr<engine::Font> UiText::font;

// Wrapping, alignment, weight and colour keep TextRun's defaults; tests that need others change
// the returned run.
engine::TextRun Text(std::string text, float size, glm::vec2 position = {0, 0}) {
    engine::TextRun run;
    run.text = std::move(text);
    run.size = size;
    run.position = position;
    return run;
}

TEST_F(UiText, GlyphQuadsFollowTheListOrderAndAtlasBatches) {
    const auto g = Build({Quad({0, 0}, {10, 10}), Text("Tap to play", 32, {20, 20}), Quad({5, 5}, {10, 10}),
                          Text("Next", 70), Text("Go", 32)},
                         font.get());
    EXPECT_EQ(g.TextRuns(), 3);
    EXPECT_EQ(g.Glyphs(), 9 + 4 + 2) << "spaces make no quad";
    EXPECT_EQ(g.Quads(), 2);
    // Neighbours that use the same atlas share a batch, and the sizes run 32, 70, 32. The last run
    // cannot join the first batch, since that would draw it before "Next" and break the list
    // order.
    ASSERT_EQ(g.Batches().size(), 3u);
    EXPECT_EQ(g.Batches()[0].atlas, engine::Font::BucketFor(32)) << "shapes join the text batch";
    EXPECT_EQ(g.Batches()[1].atlas, engine::Font::BucketFor(70));
    EXPECT_EQ(g.Batches()[2].atlas, engine::Font::BucketFor(32));
    std::uint32_t covered = 0;
    for (const auto& b : g.Batches()) {
        // Each batch has to start where the one before ended, so that together they draw each
        // index exactly once.
        EXPECT_EQ(b.firstIndex, covered);
        covered += b.indexCount;
    }
    EXPECT_EQ(covered, g.Indices().size());
    // The second quad comes after the first text run's glyphs.
    EXPECT_EQ(g.Vertices()[4].kind, 1.0f);
    // Vertices 0 to 3 are the first quad and 4 to 39 the nine glyphs, so the second quad starts at
    // 4 + 9 * 4 = 40. The kind is 1 for glyphs and 0 for shapes.
    EXPECT_EQ(g.Vertices()[4 + 9 * 4].kind, 0.0f);
}

TEST_F(UiText, GlyphsSitInsideTheMeasuredBoxAndSampleTheirCells) {
    const engine::TextRun run = Text("Drowsel", 48, {100, 300});
    const auto g = Build({run}, font.get());
    const glm::vec2 size = font->Measure(run.text, run.size);
    // Sideways, a glyph quad may stick out of the measured box by up to 4 units; vertically it
    // must fit without slack.
    EXPECT_GE(Min(g).x, 100.0f - 4.0f);
    EXPECT_LE(Max(g).x, 100.0f + size.x + 4.0f);
    EXPECT_GE(Min(g).y, 300.0f);
    EXPECT_LE(Max(g).y, 300.0f + size.y);
    const auto& atlas = font->Atlas(engine::Font::BucketFor(48));
    for (const auto& v : g.Vertices()) {
        EXPECT_GE(v.uv.x, 0.0f);
        // The upper bounds are the width and height of the atlas for this size, not 1.
        EXPECT_LE(v.uv.x, static_cast<float>(atlas.width));
        EXPECT_LE(v.uv.y, static_cast<float>(atlas.height));
    }
}

TEST_F(UiText, KeptLayoutsGiveWhatAFreshLayoutGivesAsLabelsChange) {
    auto run = [](std::string text, float size, glm::vec2 at, glm::vec4 colour = glm::vec4(1.0f)) {
        engine::TextRun r = Text(std::move(text), size, at);
        r.colour = colour;
        return r;
    };
    // Each frame changes one thing of a label against the frame before it.
    const engine::TextRun title = run("Tap to play", 32, {20, 20});
    const engine::TextRun smaller = run("Tap to play", 30, {20, 20});
    const engine::TextRun count = run("<color=red>3</color> left", 40, {10, 200});
    const engine::TextRun four = run("<color=red>4</color> left", 40, {10, 200});
    // From here each run copies the one before and changes a single property. If the kept layout
    // ignored that property when deciding whether to reuse itself, exactly one frame would fail.
    engine::TextRun boldFour = four;
    boldFour.bold = true;
    engine::TextRun wrapped = run("a label long enough to wrap", 24, {5, 300});
    wrapped.wrapWidth = 120;
    wrapped.align = engine::TextAlign::Center;
    engine::TextRun bottom = wrapped;
    bottom.vAlign = engine::TextVAlign::Bottom;
    engine::TextRun narrower = bottom;
    narrower.wrapWidth = 60;
    engine::TextRun right = narrower;
    right.align = engine::TextAlign::Right;
    // One geometry kept across frames against a fresh one per frame: any stale layout shows.
    const std::vector<std::pair<const char*, std::vector<engine::UiElement>>> frames = {
        {"first", {title, count}},
        {"the same again", {title, count}},
        {"moved", {run("Tap to play", 32, {40, 60}), run("<color=red>3</color> left", 40, {0, 0})}},
        {"fading: markup colours stay",
         {run("Tap to play", 32, {20, 20}, {1, 1, 1, 0.5f}),
          run("<color=red>3</color> left", 40, {10, 200}, {0.2f, 0.4f, 0.6f, 0.25f})}},
        {"new text", {title, four}},
        {"new size", {smaller, four}},
        {"bold", {smaller, boldFour}},
        {"wrapped and centred", {smaller, boldFour, wrapped}},
        {"other vertical alignment", {smaller, boldFour, bottom}},
        {"narrower wrap", {smaller, boldFour, narrower}},
        {"other alignment", {smaller, boldFour, right}},
        {"a label comes first", {Quad({0, 0}, {4, 4}), right, smaller, boldFour}},
        {"fewer labels", {title}},
        {"back to the first", {title, count}},
    };
    // Lives outside the loop on purpose, so that each Build meets the layouts left by the frame
    // before.
    engine::UiGeometry kept;
    for (const auto& [what, ui] : frames) {
        SCOPED_TRACE(what);
        kept.Build(ui, font.get());
        const auto fresh = Build(ui, font.get());
        // Equal sizes come first, because the loop indexes both lists with the same number.
        ASSERT_EQ(kept.Vertices().size(), fresh.Vertices().size());
        for (std::size_t i = 0; i < fresh.Vertices().size(); ++i) {
            const auto& a = kept.Vertices()[i];
            const auto& b = fresh.Vertices()[i];
            // Compares exactly, without a tolerance: a reused layout must give the same numbers as
            // a new one, not merely close ones.
            ASSERT_TRUE(a.position == b.position && a.uv == b.uv && a.colour == b.colour && a.kind == b.kind)
                << "vertex " << i;
        }
        EXPECT_EQ(kept.Indices(), fresh.Indices());
        EXPECT_EQ(kept.Glyphs(), fresh.Glyphs());
    }
    // The fading frame: the markup's red stays red, the rest takes the run's colour.
    kept.Build(frames[3].second, font.get());
    bool red = false, tinted = false;
    for (const auto& v : kept.Vertices()) {
        // The markup red keeps its own alpha of 1 although the run around it is drawn at 0.25.
        red = red || v.colour == glm::vec4(1, 0, 0, 1);
        tinted = tinted || v.colour == glm::vec4(0.2f, 0.4f, 0.6f, 0.25f);
        EXPECT_GE(v.colour.r, 0.0f) << "no stand-in colour reaches a vertex";
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(tinted);
}

// A missing font must not stop the build: the run still shows up in the statistics, with no glyphs
// behind it.
TEST(UiGeometryWithoutFont, TextIsCountedButNotDrawn) {
    const auto g = Build({Text("hello", 20)});
    EXPECT_EQ(g.TextRuns(), 1);
    EXPECT_EQ(g.Glyphs(), 0);
    EXPECT_TRUE(g.Vertices().empty());
}

}  // namespace
