/*
 * Checks how JSON documents are read into plain structs through ReadContent overloads, and what
 * the errors say when the content does not fit. Each struct lists its keys in its own overload,
 * and the reader calls these from the outer object inwards, carrying along the path it reports on
 * failure. The first tests parse text held in the code; the last goes through Resources and real
 * files in a temporary folder.
 */
#include "engine/resources/ContentReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/resources/SettingsAs.h"
#include "tests/support/TestSupport.h"

namespace content_test {

// Enums are written in JSON as their number, so 2 is read as Book.
enum class Kind : int { None = 0, Cup = 1, Book = 2 };

struct Point {
    float x = 0;
    float y = 0;
};
// Required fails when the key is absent, while Field leaves the member as it was. The overload has
// to sit in the struct's own namespace, where the reader's call finds it by argument type.
void ReadContent(engine::ContentObject& o, Point& p) {
    o.Required("x", p.x).Field("y", p.y);
}

// The initial values are the defaults that remain when a key is absent or null, so the tests can
// tell "not read" from "read".
struct Sample {
    std::string name = "unnamed";
    int count = 1;
    std::uint32_t mask = 0;
    bool on = false;
    Kind kind = Kind::None;
    std::optional<Point> origin;
    std::vector<Point> path;
    std::map<std::string, double> weights;
};
// This list also defines which keys are allowed: any other key is an error, except the "_" note.
void ReadContent(engine::ContentObject& o, Sample& s) {
    o.Field("name", s.name)
        .Field("count", s.count)
        .Field("mask", s.mask)
        .Field("on", s.on)
        .Field("kind", s.kind)
        .Field("origin", s.origin)
        .Field("path", s.path)
        .Field("weights", s.weights);
}

// A value with its own text form ("2x3").
struct Size {
    int w = 0;
    int h = 0;
};
// Taking a ContentValue instead of a ContentObject lets a type read itself from a single value.
// "3x4" splits at index 1 into "3" and "4".
void ReadContent(const engine::ContentValue& v, Size& s) {
    const std::string text = v.As<std::string>();
    const auto x = text.find('x');
    // An ordinary exception is enough here: the reader turns it into a ResourceError that adds the
    // file and the path.
    if (x == std::string::npos) throw std::invalid_argument("expected WxH, not \"" + text + "\"");
    s = {std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1))};
}
struct Window {
    Size size;
};
void ReadContent(engine::ContentObject& o, Window& w) {
    o.Field("size", w.size);
}

}  // namespace content_test

namespace {

using content_test::Sample;

// Starts from a fresh Sample, so whatever the text leaves out shows its default. The second
// argument is the name that error messages begin with.
Sample Read(const std::string& text) {
    Sample sample;
    engine::ReadContentDocument(nlohmann::ordered_json::parse(text), "Settings/Sample", sample);
    return sample;
}

TEST(ContentReader, ReadsEveryBuiltInShapeAndKeepsDefaultsForAbsentOrNullKeys) {
    // The mask is the largest 32-bit unsigned value, which would not fit a signed int. The second
    // path point omits y to show that defaults also apply inside arrays.
    const Sample s = Read(R"({"_": "a note for authors", "count": 4, "mask": 4294967295, "on": true,
        "kind": 2, "origin": {"x": 1.5}, "path": [{"x": 1, "y": 2}, {"x": 3}], "weights": {"a": 0.5, "b/c": 2},
        "name": null})");
    EXPECT_EQ(s.name, "unnamed");
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.mask, 4294967295u);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.kind, content_test::Kind::Book);
    ASSERT_TRUE(s.origin.has_value());
    EXPECT_EQ(s.origin->x, 1.5f);
    ASSERT_EQ(s.path.size(), 2u);
    EXPECT_EQ(s.path[1].x, 3.0f);
    EXPECT_EQ(s.path[1].y, 0.0f);
    EXPECT_EQ(s.weights.at("b/c"), 2.0);
    // Without the key the optional stays empty and does not become a Point of zeros.
    EXPECT_FALSE(Read("{}").origin.has_value());
}

// Every error names the file, the JSON pointer of the value and what is wrong with it.
TEST(ContentReader, ErrorsNameTheFileThePathAndTheKey) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Paths are JSON pointers, in which a slash inside a key is written ~1, so "a/b" shows as
    // a~1b. An error at the root has no "at" part. 3000000000 is a whole number but exceeds the
    // int limit of 2147483647, and 1e300 does not fit a float.
    const Case cases[] = {
        {R"({"cuont": 2})", "Settings/Sample: at /cuont: unknown key \"cuont\""},
        {R"({"origin": {"x": 1, "z": 2}})", "Settings/Sample: at /origin/z: unknown key \"z\""},
        {R"({"path": [{"x": 1}, {"x": 2, "Y": 3}]})", "Settings/Sample: at /path/1/Y: unknown key \"Y\""},
        {R"({"origin": {"y": 1}})", "Settings/Sample: at /origin/x: missing"},
        {R"({"count": "two"})", "Settings/Sample: at /count: expected a whole number, but is string"},
        {R"({"count": 2.5})", "Settings/Sample: at /count: expected a whole number, but is number"},
        {R"({"count": 3000000000})", "Settings/Sample: at /count: expected a whole number up to 2147483647"},
        {R"({"mask": -1})", "Settings/Sample: at /mask: expected a whole number from 0, but is -1"},
        {R"({"on": 1})", "Settings/Sample: at /on: expected true or false, but is number"},
        {R"({"name": 7})", "Settings/Sample: at /name: expected a text, but is number"},
        {R"({"path": {"x": 1}})", "Settings/Sample: at /path: expected an array, but is object"},
        {R"({"path": [3]})", "Settings/Sample: at /path/0: expected an object, but is number"},
        {R"({"weights": {"a/b": "x"}})",
         "Settings/Sample: at /weights/a~1b: expected a number, but is string"},
        {R"({"origin": {"x": 1e300}})", "Settings/Sample: at /origin/x: the number 1e+300 is too large"},
        {R"([1, 2])", "Settings/Sample: expected an object, but is array"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.json);
            ADD_FAILURE() << c.json << ": no error";
        } catch (const engine::ResourceError& e) {
            // rfind with position 0 matches only at the start, so each expected text is a prefix
            // and the message may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.json << "\n  gave: " << e.what();
            EXPECT_EQ(e.Source(), "Settings/Sample");
        }
    }
}

TEST(ContentReader, AValueReaderFailureIsReportedAtItsValue) {
    content_test::Window window;
    engine::ReadContentDocument(nlohmann::ordered_json::parse(R"({"size": "3x4"})"), "UI/Window", window);
    EXPECT_EQ(window.size.w, 3);
    EXPECT_EQ(window.size.h, 4);
    try {
        engine::ReadContentDocument(nlohmann::ordered_json::parse(R"({"size": "big"})"), "UI/Window", window);
        ADD_FAILURE() << "no error";
    } catch (const engine::ResourceError& e) {
        // Here the whole message is compared, to show that the reader's own text follows the file
        // and path unchanged.
        EXPECT_STREQ(e.what(), "UI/Window: at /size: expected WxH, not \"big\"");
        EXPECT_EQ(e.JsonPath(), "/size");
    }
}

TEST(ContentReader, SettingsAssetsAreReadFromTheirFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Settings");
    // Differs from the good file only by a key that Sample does not list, so that key alone causes
    // the failure. Each temporary stream closes at the end of its statement, before anything reads
    // the file.
    std::ofstream(dir.Path() / "Settings/Sample.json") << R"({"count": 9, "colour": "red"})";
    std::ofstream(dir.Path() / "Settings/Good.json") << R"({"count": 9})";
    engine::Resources resources(dir.Path());
    EXPECT_EQ(engine::LoadSettingsAs<Sample>(resources, "Settings/Good").count, 9);
    try {
        engine::LoadSettingsAs<Sample>(resources, "Settings/Sample");
        ADD_FAILURE() << "no error";
    } catch (const engine::ResourceError& e) {
        EXPECT_STREQ(e.what(), "Settings/Sample: at /colour: unknown key \"colour\"");
    }
    // A missing file raises the same error type as bad content, so callers need only one catch.
    EXPECT_THROW(engine::LoadSettingsAs<Sample>(resources, "Settings/Missing"), engine::ResourceError);
}

}  // namespace
