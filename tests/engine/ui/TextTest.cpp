/*
 * Checks how large labels say they want to be and what text runs the renderer makes of them.
 * Measuring tests compare a label's preferred size with the font's own answer for the same text,
 * size and wrap width. Drawing tests build a frame's draw list from the event system and read the
 * run in it. Preferred sizes are in canvas units, while runs are in screen pixels, so the expected
 * numbers differ by the canvas scale.
 */
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::GameObject;
using engine::Text;
using engine::TextAnchor;

namespace {

class TextLabels : public ui_test::UiTest {
protected:
    // Each call makes its own canvas, so a test that calls this once can expect a single entry in
    // the draw list.
    Text& MakeLabel(const std::string& content, glm::vec2 min, glm::vec2 size) {
        Text& text = MakeBox(MakeCanvas(), "Label", min, size).AddComponent<Text>();
        text.SetText(content);
        return text;
    }
};

TEST_F(TextLabels, PreferredSizeIsTheFontsMeasureInCanvasUnits) {
    Text& text = MakeLabel("Tap to play", {0, 0}, {1000, 100});
    text.SetFontSize(48);
    engine::Font& font = *events.GetFont();
    ASSERT_NE(&font, nullptr);
    const glm::vec2 measured = font.Measure("Tap to play", 48);
    // A floor on the width, so that the equalities below cannot hold just because both sides are
    // zero.
    EXPECT_GT(measured.x, 100.0f);
    EXPECT_FLOAT_EQ(text.PreferredWidth(), measured.x);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), measured.y);

    // The same label on a smaller screen needs the same canvas units.
    events.SetScreenSize({540, 960});
    EXPECT_FLOAT_EQ(text.PreferredWidth(), measured.x);

    // Bold has to be switched off again before the tag check, which compares with the width
    // measured for regular text.
    text.SetBold(true);
    EXPECT_GT(text.PreferredWidth(), measured.x);
    text.SetBold(false);
    text.SetText("<color=#FF0000>Tap</color> to play");
    EXPECT_FLOAT_EQ(text.PreferredWidth(), measured.x) << "tags take no room";
    // An empty label asks for no height either, not for the height of one blank line.
    text.SetText("");
    EXPECT_EQ(text.PreferredWidth(), 0.0f);
    EXPECT_EQ(text.PreferredHeight(), 0.0f);
}

TEST_F(TextLabels, WrappingLabelsGrowDownwardsToTheirWidth) {
    Text& text = MakeLabel("Wake every sleeper at once to win the level", {0, 0}, {300, 100});
    // Taken before wrapping is switched on, so it is the height of the whole sentence on a single
    // line.
    const float oneLine = text.PreferredHeight();
    text.SetWrap(true);
    const float wrapped = text.PreferredHeight();
    // The factor asks for roughly three lines or more without tying the test to the font's exact
    // line spacing.
    EXPECT_GT(wrapped, 2.5f * oneLine);
    EXPECT_FLOAT_EQ(wrapped, events.GetFont()->Measure(text.GetText(), text.FontSize(), false, 300).y);

    // Fitting the rectangle to the preferred size.
    engine::RectTransform& rect = text.GetRectTransform();
    // The width stays at 300 because the wrapped height was worked out for that width; a different
    // one could break the lines elsewhere.
    rect.SetSize({300, text.PreferredHeight()});
    EXPECT_FLOAT_EQ(rect.Size().y, wrapped);
}

TEST_F(TextLabels, AnExplicitFontIsUsedForMeasuring) {
    Text& text = MakeLabel("Next", {0, 0}, {300, 100});
    // Not LoadDefault: that hands out the event system's own font while it is alive.
    const auto folder = engine::Font::SearchFolders().front();
    auto own = engine::Font::Load(folder / "DejaVuSans.ttf", folder / "DejaVuSans-Bold.ttf");
    // The two fonts must be different objects, or the pointer checks below would pass even if
    // SetFont had no effect.
    ASSERT_NE(own.get(), events.GetFont());
    text.SetFont(own);
    EXPECT_EQ(text.MeasuringFont(), own.get());
    // Null removes the label's own font, and measuring falls back to the event system's.
    text.SetFont(nullptr);
    EXPECT_EQ(text.MeasuringFont(), events.GetFont());
}

TEST_F(TextLabels, LabelsDrawAnchoredInTheirRectangleAtThePixelSize) {
    events.SetScreenSize({540, 960});
    struct Case {
        TextAnchor anchor;
        engine::TextAlign align;
        engine::TextVAlign vAlign;
        glm::vec2 position;  // pixels: the box is (50, 100)-(250, 200) on screen
    };
    // Each anchor places the run at the matching point of the 200 by 100 pixel box: the middle is
    // (50 + 200 / 2, 100 + 100 / 2) = (150, 150). Pixel y counts from the top, so the box's upper
    // edge at 1720 units becomes 960 - 1720 * 0.5 = 100.
    const Case cases[] = {
        {TextAnchor::UpperLeft, engine::TextAlign::Left, engine::TextVAlign::Top, {50, 100}},
        {TextAnchor::MiddleCenter, engine::TextAlign::Center, engine::TextVAlign::Middle, {150, 150}},
        {TextAnchor::LowerRight, engine::TextAlign::Right, engine::TextVAlign::Bottom, {250, 200}},
        {TextAnchor::MiddleLeft, engine::TextAlign::Left, engine::TextVAlign::Middle, {50, 150}},
    };
    // The box in canvas units at scale 0.5: x 100..500, y from the bottom 1520..1720.
    Text& text = MakeLabel("<b>Level</b> 7", {100, 1520}, {400, 200});
    text.SetFontSize(40);
    text.SetColour({0.2f, 0.3f, 0.4f, 0.5f});
    for (const Case& c : cases) {
        text.SetAlignment(c.anchor);
        engine::FrameData frame;
        engine::UiRenderer renderer;
        renderer.BuildDrawList(events, frame);
        ASSERT_EQ(frame.ui.size(), 1u);
        const auto& run = std::get<engine::TextRun>(frame.ui[0]);
        // The markup travels in the run unparsed, tags included, and the size is 40 units * 0.5 =
        // 20 pixels. A wrap width of 0 stands for no wrapping.
        EXPECT_EQ(run.text, "<b>Level</b> 7");
        EXPECT_FLOAT_EQ(run.size, 20.0f);
        EXPECT_EQ(run.align, c.align);
        EXPECT_EQ(run.vAlign, c.vAlign);
        EXPECT_NEAR(run.position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(run.position.y, c.position.y, 1e-3f);
        EXPECT_EQ(run.colour, glm::vec4(0.2f, 0.3f, 0.4f, 0.5f));
        EXPECT_EQ(run.wrapWidth, 0.0f);
    }
    text.SetWrap(true);
    engine::FrameData frame;
    engine::UiRenderer().BuildDrawList(events, frame);
    // The wrap width follows the box: 400 units * 0.5 = 200 pixels.
    EXPECT_FLOAT_EQ(std::get<engine::TextRun>(frame.ui.at(0)).wrapWidth, 200.0f);
}

TEST_F(TextLabels, TextOverflowingAnOffScreenRectangleIsStillDrawn) {
    // The box ends left of the screen, but its long unwrapped line reaches into view.
    Text& text = MakeLabel("A rather long line that overflows its box", {-420, 500}, {400, 100});
    // The line starts at the box's left edge, x = -420, so it has to be wider than 420 units to
    // reach the screen.
    text.SetAlignment(TextAnchor::MiddleLeft);
    text.SetFontSize(60);
    engine::FrameData frame;
    engine::UiRenderer().BuildDrawList(events, frame);
    EXPECT_EQ(frame.ui.size(), 1u);
    text.SetText("Short");
    // Emptied before each build, so the checks that follow see only what that build added.
    frame.ui.clear();
    const auto stats = engine::UiRenderer().BuildDrawList(events, frame);
    EXPECT_TRUE(frame.ui.empty());
    EXPECT_EQ(stats.culled, 1);
    // Each of the measure's inputs counts, not only the text: big enough, the short word reaches in again.
    text.SetFontSize(300);
    frame.ui.clear();
    engine::UiRenderer().BuildDrawList(events, frame);
    EXPECT_EQ(frame.ui.size(), 1u);
}

}  // namespace
