/*
 * Follows text from bytes to glyphs: decoding UTF-8, splitting markup into styled runs, then
 * measuring, laying out and rasterising with the default font. The first two stages are pure
 * functions checked by tables of cases, while the font tests share one loaded font held in a
 * static member. Measure() and Layout() take marked-up text, so the font tests rely on the parsing
 * checked before them. The last tests load fonts from disk and check how failures are reported.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/render/Utf8.h"
#include "engine/render/detail/RichText.h"
#include "tests/support/TestSupport.h"

namespace {

// ---- UTF-8 ----

struct Utf8Case {
    std::string name;
    std::string bytes;
    std::u32string expected;
};

// Shows the case's name in test names and failure messages.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

// Malformed input is an expected outcome, not an error: decoding goes on and puts U+FFFD in its
// place.
TEST_P(Utf8Decoding, DecodesOrReplaces) {
    EXPECT_EQ(engine::DecodeUtf8(GetParam().bytes), GetParam().expected);
}

// A broken sequence gives one U+FFFD however many bytes it spans: the three bytes of an encoded
// surrogate become one, as do the four that would encode 0x110000, just past the last code point
// 0x10FFFF. An overlong form is rejected even though its bits would yield an ordinary character.
// For a valid case, E2 82 AC gives 2 * 4096 + 2 * 64 + 0x2C = 0x20AC.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding,
                         testing::Values(Utf8Case{"Ascii", "Tap", U"Tap"},
                                         Utf8Case{"TwoBytes", "caf\xC3\xA9", U"caf\u00E9"},
                                         Utf8Case{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
                                         Utf8Case{"FourBytes", "\xF0\x9F\x98\xB4", U"\U0001F634"},
                                         Utf8Case{"LoneContinuation", "a\x80z", U"a\uFFFDz"},
                                         Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", U"ab\uFFFD"},
                                         // The byte that breaks a sequence is not swallowed with it.
                                         Utf8Case{"TruncatedBeforeAscii", "\xE2\x82Z", U"\uFFFDZ"},
                                         Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD"},
                                         Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
                                         Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", U"\uFFFD"},
                                         Utf8Case{"InvalidLead", "\xFF", U"\uFFFD"},
                                         Utf8Case{"Empty", "", U""}));

// ---- rich text ----

struct RichCase {
    std::string name;
    std::string text;
    // A run is its text, the colour set by a tag and the bold flag. An empty colour means no tag
    // set one, which leaves the choice to the label's style.
    std::vector<engine::StyledRun> runs;
};

// Shows the case's name in test names and failure messages.
void PrintTo(const RichCase& c, std::ostream* os) {
    *os << c.name;
}

const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 Lime{0, 1, 0, 1};

class RichTextParsing : public testing::TestWithParam<RichCase> {};

TEST_P(RichTextParsing, SplitsIntoStyledRuns) {
    EXPECT_EQ(engine::ParseRichText(GetParam().text), GetParam().runs);
}

// Markup that is not understood stays visible as text, including its closing tag, so a typing
// error never swallows part of a label. Closing a colour returns to the enclosing one, which takes
// a stack of colours and not a single current value. In the alpha case 0x80 is 128, so alpha is
// 128 / 255, about 0.5. Runs without text are dropped, so a string made of tags alone gives an
// empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParsing,
    testing::Values(
        RichCase{"Plain", "Tap to play", {{"Tap to play", {}, false}}},
        RichCase{"Colour", "<color=red>Wake</color> up", {{"Wake", Red, false}, {" up", {}, false}}},
        RichCase{"HexColour", "<color=#00FF00>go</color>", {{"go", Lime, false}}},
        RichCase{"HexWithAlpha",
                 "<color=#FF000080>a</color>",
                 {{"a", glm::vec4(1, 0, 0, 128.0f / 255.0f), false}}},
        RichCase{"Bold", "<b>Next</b>!", {{"Next", {}, true}, {"!", {}, false}}},
        RichCase{"Nested",
                 "<color=red>a<b>b</b></color>c",
                 {{"a", Red, false}, {"b", Red, true}, {"c", {}, false}}},
        RichCase{"NestedColoursRestore",
                 "<color=red>a<color=lime>b</color>c</color>",
                 {{"a", Red, false}, {"b", Lime, false}, {"c", Red, false}}},
        RichCase{"CaseAndQuotes", "<COLOR=\"Red\">x</Color>", {{"x", Red, false}}},
        RichCase{"UnclosedRunsToEnd", "<b>sleepy", {{"sleepy", {}, true}}},
        RichCase{"UnknownTagIsText", "<i>x</i>", {{"<i>x</i>", {}, false}}},
        RichCase{"UnknownColourIsText", "<color=nope>x</color>", {{"<color=nope>x</color>", {}, false}}},
        RichCase{"StrayCloseIsText", "</b>x</color>", {{"</b>x</color>", {}, false}}},
        RichCase{"LessThanSign", "3 < 4 and 5 > 2", {{"3 < 4 and 5 > 2", {}, false}}},
        RichCase{"UnterminatedTag", "a <b", {{"a <b", {}, false}}},
        RichCase{"EmptyRunsDropped", "<b></b><color=red></color>x", {{"x", {}, false}}},
        RichCase{"OnlyTags", "<b></b>", {}}));

TEST(RichText, LabelWeightAppliesToEveryRun) {
    // The second argument sets the weight to start from, so text outside a bold tag comes out bold
    // as well.
    const auto runs = engine::ParseRichText("a<color=red>b</color>", true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
}

TEST(RichText, ColourNames) {
    EXPECT_EQ(engine::ParseColourName("yellow"), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(engine::ParseColourName("Cyan"), glm::vec4(0, 1, 1, 1));
    EXPECT_EQ(engine::ParseColourName("#0000ff"), glm::vec4(0, 0, 1, 1));
    // Five digits, a non-hex digit and an empty name all give no value instead of a fallback
    // colour, so a caller can tell a bad name from a real colour.
    EXPECT_FALSE(engine::ParseColourName("#12345").has_value());
    EXPECT_FALSE(engine::ParseColourName("#GG0000").has_value());
    EXPECT_FALSE(engine::ParseColourName("").has_value());
}

// ---- font ----

class FontTest : public testing::Test {
protected:
    // Loaded once for the suite and released at its end. The tests share the object and its glyph
    // atlases, so none may assume that an atlas starts out empty.
    static void SetUpTestSuite() { font = engine::Font::LoadDefault(); }
    static void TearDownTestSuite() { font.reset(); }
    static std::shared_ptr<engine::Font> font;
};
std::shared_ptr<engine::Font> FontTest::font;

TEST_F(FontTest, TheDefaultFontIsOneCopyWhileAnyoneHoldsIt) {
    EXPECT_EQ(engine::Font::LoadDefault(), font) << "the runner and every event system share the faces";
    // The temporary shared pointer is gone at the end of this statement and a weak pointer does
    // not keep the font alive, so the static member is again the holder being tested. The expiry
    // check fails if anything else in the process still holds the default font.
    std::weak_ptr<engine::Font> alone = engine::Font::LoadDefault();
    font.reset();
    EXPECT_TRUE(alone.expired()) << "the shared copy does not outlive its last holder";
    // The static member must be filled again here, because the other tests of this suite use it
    // without a null check.
    font = engine::Font::LoadDefault();
    EXPECT_GT(font->Measure("Drowsel", 32).x, 0.0f) << "loaded again after that";
}

TEST_F(FontTest, WiderStringsMeasureWider) {
    EXPECT_LT(font->Measure("iiii", 32).x, font->Measure("WWWW", 32).x);
    EXPECT_LT(font->Measure("Tap", 32).x, font->Measure("Tap to play", 32).x);
    EXPECT_GT(font->Measure("x", 32).x, 0.0f);
    // Size scales the measure (within a pixel of rounding in the font's units).
    EXPECT_NEAR(font->Measure("Drowsel", 64).x, 2.0f * font->Measure("Drowsel", 32).x, 1.0f);
}

TEST_F(FontTest, TagsAreNotMeasured) {
    // Exact equality is intended: splitting text into runs must not add or lose width where the
    // runs meet.
    EXPECT_EQ(font->Measure("<color=red>Wake</color> up", 40), font->Measure("Wake up", 40));
    EXPECT_EQ(font->Measure("<color=#FF8A2A>3</color>", 40), font->Measure("3", 40));
    // A <b> run is measured in the bold face.
    EXPECT_EQ(font->Measure("<b>Next</b>", 40), font->Measure("Next", 40, true));
}

TEST_F(FontTest, BoldIsAtLeastAsWide) {
    for (const char* text : {"Drowsel", "Tap to play", "iiii", "1"}) {
        // Equality is allowed for single strings, since a glyph may be equally wide in both faces;
        // the strict check after the loop proves that the bold face is really used.
        EXPECT_GE(font->Measure(text, 36, true).x, font->Measure(text, 36, false).x) << text;
    }
    EXPECT_GT(font->Measure("Drowsel", 36, true).x, font->Measure("Drowsel", 36, false).x);
}

TEST_F(FontTest, EmptyTextMeasuresZero) {
    // Empty text has no height either, unlike the empty line between two breaks in the next test,
    // which takes a full line.
    EXPECT_EQ(font->Measure("", 32), glm::vec2(0));
    EXPECT_EQ(font->Measure("<b></b>", 32), glm::vec2(0));
    EXPECT_EQ(font->Measure("text", 0), glm::vec2(0));
}

TEST_F(FontTest, LineBreaksAddHeightAndWidthIsTheWidestLine) {
    const glm::vec2 one = font->Measure("Restart", 30);
    const glm::vec2 two = font->Measure("Restart\nNext", 30);
    const glm::vec2 three = font->Measure("a\n\nb", 30);
    EXPECT_FLOAT_EQ(one.y, font->LineHeight(30));
    EXPECT_FLOAT_EQ(two.y, 2.0f * one.y);
    EXPECT_FLOAT_EQ(three.y, 3.0f * one.y) << "an empty line still takes its height";
    // "Restart" is the wider line, so adding "Next" below it leaves the width unchanged.
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_EQ(font->Measure("ab\r\ncd", 30).y, two.y) << "CR LF is one break";
}

TEST_F(FontTest, WrapsAtSpacesWithinTheWidth) {
    const std::string text = "Flick the object and wake every sleeper of the level at once";
    const float wrap = 240.0f;
    const glm::vec2 size = font->Measure(text, 32, false, wrap);
    EXPECT_LE(size.x, wrap);
    EXPECT_GE(size.y, 3.0f * font->LineHeight(32));
    engine::TextStyle style;
    style.size = 32;
    style.wrapWidth = wrap;
    const auto layout = font->Layout(text, style);
    // No word is split: every line starts with the first letter of a word.
    std::string letters;
    // The layout holds no glyphs for spaces, so its letters are compared with the text stripped of
    // them. This catches lost, repeated or reordered letters at the wraps. The cast to char is
    // sound because the text is plain ASCII.
    for (const auto& g : layout.glyphs) {
        letters += static_cast<char>(g.codepoint);
    }
    std::string expected;
    for (char c : text) {
        if (c != ' ') {
            expected += c;
        }
    }
    EXPECT_EQ(letters, expected);
    float previousBaseline = -1.0f;
    // Glyphs come line by line, so a change of pen.y marks the first glyph of a new line. A space
    // carried over to the start of a line would push that glyph beyond the tolerance of 2.
    for (const auto& g : layout.glyphs) {
        if (g.pen.y != previousBaseline) {
            EXPECT_NEAR(g.pen.x, 0.0f, 2.0f) << "a line starts at the left edge";
            previousBaseline = g.pen.y;
        }
    }
    // A word longer than the width is broken between letters instead of overflowing.
    const glm::vec2 word = font->Measure("Supercalifragilistic", 32, false, 100.0f);
    EXPECT_LE(word.x, 100.0f);
    EXPECT_GT(word.y, font->LineHeight(32));
}

TEST_F(FontTest, AlignmentPlacesLinesAroundTheAnchor) {
    engine::TextStyle style;
    style.size = 40;
    style.align = engine::TextAlign::Center;
    style.vAlign = engine::TextVAlign::Middle;
    const auto centred = font->Layout("Tap to play\nNow", style);
    ASSERT_EQ(centred.lineWidths.size(), 2u);
    EXPECT_NEAR(centred.glyphs.front().pen.x, -centred.lineWidths[0] * 0.5f, 3.0f);
    EXPECT_NEAR(centred.glyphs.back().pen.y, centred.lineHeight * 0.5f, centred.lineHeight * 0.5f)
        << "the second baseline sits below the anchor";
    EXPECT_LT(centred.glyphs.front().pen.y, 0.0f) << "the first baseline above it";
    style.align = engine::TextAlign::Right;
    style.vAlign = engine::TextVAlign::Top;
    const auto right = font->Layout("Next", style);
    // Right alignment ends the line at the anchor, so its first glyph starts a full line width to
    // the left. Top alignment hangs the block below the anchor, which makes the baseline positive
    // because y grows downwards.
    EXPECT_NEAR(right.glyphs.front().pen.x, -right.lineWidths[0], 3.0f);
    EXPECT_GT(right.glyphs.front().pen.y, 0.0f);
}

TEST_F(FontTest, LayoutCarriesRunColoursAndWeights) {
    engine::TextStyle style;
    style.colour = {0.2f, 0.2f, 0.3f, 1.0f};
    const auto layout = font->Layout("a<color=red>b</color><b>c</b>", style);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    // The untagged letter takes the colour of the style, and the tagged one replaces it.
    EXPECT_EQ(layout.glyphs[0].colour, style.colour);
    EXPECT_EQ(layout.glyphs[1].colour, Red);
    EXPECT_TRUE(layout.glyphs[2].bold);
    EXPECT_LT(layout.glyphs[0].pen.x, layout.glyphs[1].pen.x);
}

TEST_F(FontTest, NonAsciiAndBrokenBytesMeasureWithoutTrouble) {
    EXPECT_GT(font->Measure("caf\xC3\xA9", 32).x, font->Measure("caf", 32).x);
    // Neither byte can occur in valid UTF-8, so both are measured as replacement characters.
    EXPECT_GT(font->Measure("\xFF\xFE", 32).x, 0.0f) << "replacement glyphs take room";
}

TEST_F(FontTest, GlyphAtlasRasterisesOnceAndPacksWithoutOverlap) {
    // Glyphs are rasterised at a few fixed sizes. A request for 30 uses the 32 bucket, and sizes
    // beyond either end fall back to the last or first bucket, so the index stays in range.
    const int bucket = engine::Font::BucketFor(30);
    EXPECT_EQ(engine::Font::BucketSizes[static_cast<std::size_t>(bucket)], 32.0f);
    EXPECT_EQ(engine::Font::BucketFor(1000), engine::Font::BucketCount - 1);
    EXPECT_EQ(engine::Font::BucketFor(1), 0);

    const engine::AtlasGlyph a = font->Glyph(bucket, false, U'A');
    // Taken after the first request, which may have added the glyph; from here on an unchanged
    // version means that the atlas was not touched.
    const auto version = font->Atlas(bucket).version;
    const engine::AtlasGlyph again = font->Glyph(bucket, false, U'A');
    EXPECT_EQ(font->Atlas(bucket).version, version) << "a known glyph is not rasterised again";
    EXPECT_EQ(again.x, a.x);
    EXPECT_EQ(again.y, a.y);
    ASSERT_TRUE(a.present);
    ASSERT_GT(a.width, 0);
    const auto& atlas = font->Atlas(bucket);
    int inked = 0;
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x) {
            // The atlas stores one coverage byte per pixel, row after row, so a pixel is found at
            // y * width + x. Values above 128 count as inked.
            inked += atlas.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width) +
                                  static_cast<std::size_t>(x)] > 128;
        }
    }
    EXPECT_GT(inked, a.width) << "the glyph's cell holds its coverage";
    EXPECT_LT(a.offsetY, 0.0f) << "capitals rise above the baseline";

    // Enough glyphs to grow the atlas; cells must stay inside it and never overlap.
    std::vector<engine::AtlasGlyph> cells;
    const int big = engine::Font::BucketCount - 1;
    // Code points 0x21 to 0x17E in two weights make up to 350 * 2 = 700 glyphs at the largest
    // size. Glyphs that are missing or have no width are left out, as they occupy no cell.
    for (char32_t cp = 0x21; cp < 0x17F; ++cp) {
        for (bool bold : {false, true}) {
            const auto g = font->Glyph(big, bold, cp);
            if (g.present && g.width > 0) {
                cells.push_back(g);
            }
        }
    }
    const auto& large = font->Atlas(big);
    EXPECT_GT(large.height, 64) << "the atlas grew";
    EXPECT_EQ(large.pixels.size(),
              static_cast<std::size_t>(large.width) * static_cast<std::size_t>(large.height));
    // Cells were recorded while the atlas was still growing and are checked against its final
    // size, so growth must leave earlier positions valid.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& c = cells[i];
        ASSERT_LE(c.x + c.width, large.width);
        ASSERT_LE(c.y + c.height, large.height);
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const auto& d = cells[j];
            // Two rectangles are apart if one ends before the other begins on either axis. Right
            // and bottom edges are exclusive: a cell at x = 0 with width 10 may touch one at x =
            // 10.
            const bool apart = c.x + c.width <= d.x || d.x + d.width <= c.x || c.y + c.height <= d.y ||
                               d.y + d.height <= c.y;
            ASSERT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
        }
    }
}

TEST(FontLoading, LooksAtTheBuildCopyFirst) {
    // The list runs from the copy made by the build to the system folder, so the installed fonts
    // are a fallback and come last.
    const auto folders = engine::Font::SearchFolders();
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(folders.front().filename(), "Fonts");
    EXPECT_TRUE(std::filesystem::exists(folders.front() / "DejaVuSans.ttf")) << "copied at configure time";
    EXPECT_TRUE(std::filesystem::exists(folders.front() / "DejaVuSans-Bold.ttf"));
    EXPECT_EQ(folders.back(), "/usr/share/fonts/truetype/dejavu");
}

TEST(FontLoading, MissingOrBrokenFilesThrowWithTheirPath) {
    testing_support::TempDir dir;
    const std::string missing = dir / "nothing.ttf";
    try {
        engine::Font::Load(missing, missing);
        // FAIL() returns from the test, so it is reached only if Load() did not throw. An
        // exception of another type would pass the handler by and fail the test as well.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    const std::string junk = dir / "junk.ttf";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load() opens it.
    std::ofstream(junk) << "this is not a font at all";
    try {
        engine::Font::Load(junk, junk);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not a TrueType font"), std::string::npos) << e.what();
    }
    const std::string empty = dir / "empty.ttf";
    // A file of zero bytes opens without trouble, so this failure has to be found in the contents
    // and not when opening.
    std::ofstream(empty).close();
    EXPECT_THROW(engine::Font::Load(empty, empty), std::runtime_error);
}

}  // namespace
