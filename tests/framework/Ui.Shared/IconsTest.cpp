/*
 * Registers icon sets from JSON files written to a temporary folder, then checks what the Icons
 * lookups return. Registrations sit behind static calls and would outlast a test, so the fixture
 * clears them before and after each one. A set's file has to be on disk before Register runs for
 * its values to be seen.
 */
#include "framework/Ui.Shared/Icons.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "framework/Ui.Shared/DefaultIcons.h"
#include "tests/support/TestSupport.h"

namespace corvela_test {

struct ShopIcons {
    std::string coin;
};
// Lives beside ShopIcons so that argument-dependent lookup can find it when a template reads that
// type.
void ReadContent(engine::ContentObject& content, ShopIcons& icons) {
    content.Required("coin", icons.coin);
}

}  // namespace corvela_test

namespace {

using corvela::Icons;

class IconsTest : public ::testing::Test {
protected:
    IconsTest() { Icons::Clear(); }
    ~IconsTest() override { Icons::Clear(); }
    void Write(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(folder.Path() / "Ui" / "Icons");
        std::ofstream(folder.Path() / "Ui" / "Icons" / (name + ".json")) << json;
    }
    testing_support::TempDir folder;
    // Declared after folder because its initializer reads folder.Path().
    engine::Resources resources{folder.Path()};
};

TEST_F(IconsTest, LoadsEachSetFromItsClassName) {
    Write("DefaultIcons", R"({"nullIcon": "question_mark"})");
    Write("ShopIcons", R"({"coin": "gold_coin"})");
    Icons::Register<corvela::DefaultIcons>(resources);
    Icons::Register<corvela_test::ShopIcons>(resources);
    EXPECT_EQ(Icons::Get<corvela_test::ShopIcons>()->coin, "gold_coin");
    EXPECT_EQ(Icons::NullImage(), "question_mark");
}

TEST_F(IconsTest, AMissingSetIsNoneAndAnUnregisteredOneAnError) {
    EXPECT_THROW((void)Icons::Get<corvela_test::ShopIcons>(), std::out_of_range);
    EXPECT_THROW((void)Icons::NullImage(), std::out_of_range);
    Icons::Register<corvela_test::ShopIcons>(resources);
    // The set is registered but has no file, which gives null rather than the exception above.
    EXPECT_EQ(Icons::Get<corvela_test::ShopIcons>(), nullptr);
    Write("ShopIcons", R"({"coin": "silver_coin"})");
    Icons::Register<corvela_test::ShopIcons>(resources);
    EXPECT_EQ(Icons::Get<corvela_test::ShopIcons>()->coin, "silver_coin")
        << "registering again replaces the set";
}

}  // namespace
