/*
 * Exercises resource lookup, caching, listing, error messages and settings conversion against
 * files written on the spot. The tests built on the fixture write small files into a temporary
 * folder, then ask a Resources rooted there for them by relative path. The cache is the state that
 * matters: several tests rewrite a file between two loads, so the order of writes, loads and
 * clears is what they check. The last test leaves the fixture aside and looks at the root a
 * default-constructed Resources picks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/resources/JsonGlm.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SettingsAs.h"
#include "tests/support/TestSupport.h"

using engine::ResourceError;
using engine::Resources;

namespace {

// GoogleTest builds a new fixture for each test, so neither files nor cached content carry over
// from one to the next.
class ResourceFiles : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Must stay declared after dir: members are initialised in declaration order, and this one
    // takes its root from dir.
    Resources resources{dir.Path()};

    void Write(const std::string& relative, const std::string& text) {
        auto file = dir.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so a load on the next line
        // sees the whole text. Binary mode keeps newlines as written.
        std::ofstream(file, std::ios::binary) << text;
    }
    // The message of the ResourceError `call` throws.
    template <class F>
    std::string ErrorOf(F&& call) {
        try {
            call();
        } catch (const ResourceError& e) {
            return e.what();
        }
        // Contains none of the expected fragments, so a call that fails to throw makes the find
        // checks fail. Exceptions of other types pass through and fail the test themselves.
        return "<no ResourceError>";
    }
};

TEST_F(ResourceFiles, PathsResolveWithOrWithoutExtensionJsonFirst) {
    Write("Settings/Throw.json", R"({"force": 3})");
    Write("Settings/Throw.txt", "plain");
    Write("Notes/readme.txt", "hello");
    Write("Fonts/Sans.ttf", "binary\0data");
    EXPECT_TRUE(resources.Exists("Settings/Throw"));
    EXPECT_EQ(resources.LoadText("Settings/Throw"), R"({"force": 3})");
    EXPECT_EQ(resources.LoadText("Settings/Throw.txt"), "plain");
    EXPECT_EQ(resources.LoadText("Notes/readme"), "hello");
    EXPECT_TRUE(resources.Exists("Fonts/Sans.ttf"));
    // A path without extension finds .json and .txt files, but a font must be asked for by its
    // full name.
    EXPECT_FALSE(resources.Exists("Fonts/Sans"));
    EXPECT_EQ((*resources.LoadJson("Settings/Throw"))["force"], 3);
}

TEST_F(ResourceFiles, LoadsAreCachedUntilCleared) {
    Write("Configs/a.json", "1");
    EXPECT_EQ(*resources.LoadJson("Configs/a"), 1);
    Write("Configs/a.json", "2");
    EXPECT_EQ(*resources.LoadJson("Configs/a"), 1);
    EXPECT_EQ(resources.LoadJson("Configs/a"), resources.LoadJson("Configs/a")) << "one shared document";
    resources.ClearCache();
    EXPECT_EQ(*resources.LoadJson("Configs/a"), 2);
}

TEST_F(ResourceFiles, AReadKeepsNothingButSeesWhatIsKept) {
    Write("Configs/a.json", "1");
    EXPECT_EQ(resources.ReadText("Configs/a"), "1");
    Write("Configs/a.json", "2");
    EXPECT_EQ(resources.ReadText("Configs/a"), "2") << "the first read was not kept";
    EXPECT_EQ(resources.LoadText("Configs/a"), "2");
    Write("Configs/a.json", "3");
    EXPECT_EQ(resources.ReadText("Configs/a"), "2") << "a kept text is the content until cleared";
}

TEST_F(ResourceFiles, ListTextsFindsEveryTextUnderAFolderSorted) {
    Write("Configs/levels.json", "[]");
    Write("Configs/ads/interstitial.json", "{}");
    Write("Configs/about.txt", "text");
    Write("Configs/image.png", "not text");
    Write("Other/x.json", "{}");
    auto texts = resources.ListTexts("Configs");
    ASSERT_EQ(texts.size(), 3u);
    // Order follows the full path: "about" comes before "ads/interstitial" because b sorts before
    // d, and "levels" is last. The .png and the file under Other are left out.
    EXPECT_EQ(texts[0].path, "Configs/about");
    EXPECT_EQ(texts[1].path, "Configs/ads/interstitial");
    EXPECT_EQ(texts[1].name, "interstitial");
    EXPECT_EQ(texts[2].path, "Configs/levels");
    EXPECT_EQ(texts[2].text, "[]");
    EXPECT_TRUE(resources.ListTexts("Missing").empty());
}

TEST_F(ResourceFiles, ErrorsNameTheResourceAndWhatIsWrong) {
    Write("Bad/broken.json", "{\n  \"a\": 1,\n  oops\n}");
    Write("Bad/list.json", "[1, 2]");
    EXPECT_NE(ErrorOf([&] { resources.LoadText("Nope/none"); }).find("Nope/none: no such resource"),
              std::string::npos);
    const std::string parse = ErrorOf([&] { resources.LoadJson("Bad/broken"); });
    EXPECT_NE(parse.find("Bad/broken: invalid JSON"), std::string::npos) << parse;
    EXPECT_NE(parse.find("line 3"), std::string::npos) << parse;
    EXPECT_NE(ErrorOf([&] { resources.LoadSettings("Bad/list"); }).find("must be a JSON object"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] {
                  engine::LoadSettingsAs<std::map<std::string, int>>(resources, "Bad/broken");
              }).find("Bad/broken"),
              std::string::npos);
}

TEST_F(ResourceFiles, PathsOutsideTheRootAreRejected) {
    Write("inside.txt", "ok");
    // "Configs/../../x" goes down one folder and up two, ending one above the root.
    for (const char* path : {"../secret", "/etc/passwd", "Configs/../../x", "a\\b", ""}) {
        EXPECT_FALSE(resources.Exists(path)) << path;
        EXPECT_THROW(resources.LoadText(path), ResourceError) << path;
    }
    EXPECT_THROW(resources.ListTexts("../"), ResourceError);
}

TEST_F(ResourceFiles, SettingsConvertWithGlmSupport) {
    Write("Settings/Camera.json", R"({"offset": [1, 2, 3], "tilt": [90, 0, 0], "size": {"x": 4, "y": 5}})");
    auto settings = resources.LoadSettings("Settings/Camera");
    EXPECT_EQ(settings["offset"].get<glm::vec3>(), glm::vec3(1, 2, 3));
    EXPECT_EQ(settings["size"].get<glm::vec2>(), glm::vec2(4, 5));
    // A turn of 90 degrees about X takes +Z to -Y, so the y checked below is -1 within float
    // rounding.
    const glm::quat tilt = settings["tilt"].get<glm::quat>();
    const glm::vec3 forward = tilt * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
    // Three numbers do not fit a vec2: the conversion throws instead of dropping the last one.
    EXPECT_THROW(settings["offset"].get<glm::vec2>(), nlohmann::json::type_error);
    nlohmann::ordered_json back = glm::vec3(1, 2, 3);
    EXPECT_EQ(back.dump(), "[1.0,2.0,3.0]");
}

TEST(DefaultResources, RootComesFromTheEnvironmentAndHoldsTheScenes) {
    // The test command points DROWSEL_RESOURCES at the repository's resources folder.
    const Resources resources;
    EXPECT_EQ(resources.Root(), testing_support::ResourcesDir());
    EXPECT_TRUE(resources.Exists("Scenes/EngineSample"));
}

}  // namespace
