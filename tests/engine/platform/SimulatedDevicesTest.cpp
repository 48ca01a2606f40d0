/*
 * Checks how inset texts are parsed and which simulated devices can be looked up by name. The
 * parser is fed one text per case, and an empty optional marks a text it must refuse. The lookup
 * is tried with two known names and an unknown one, which yields null.
 */
#include "engine/platform/SimulatedDevices.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

struct InsetsCase {
    const char* text;
    std::optional<engine::ScreenInsets> insets;
};

class ScreenInsetsText : public testing::TestWithParam<InsetsCase> {};

TEST_P(ScreenInsetsText, ReadsTopBottomLeftRight) {
    const auto parsed = engine::ParseScreenInsets(GetParam().text);
    // A wrong outcome has to stop here, since the comparison below dereferences the expected
    // insets, and those are empty for refused texts.
    ASSERT_EQ(parsed.has_value(), GetParam().insets.has_value()) << GetParam().text;
    if (parsed) {
        EXPECT_EQ(*parsed, *GetParam().insets);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ScreenInsetsText,
                         testing::Values(InsetsCase{"100,60,0,0", engine::ScreenInsets{100, 60, 0, 0}},
                                         InsetsCase{"0,0,44,12", engine::ScreenInsets{0, 0, 44, 12}},
                                         InsetsCase{"100,60,0", std::nullopt},
                                         InsetsCase{"1,2,3,4,5", std::nullopt},
                                         InsetsCase{"1,-2,3,4", std::nullopt},
                                         InsetsCase{"1, 2,3,4", std::nullopt},
                                         InsetsCase{"1,,3,4", std::nullopt}, InsetsCase{"", std::nullopt},
                                         InsetsCase{"a,b,c,d", std::nullopt}));

TEST(SimulatedDevices, HaveANotchedTallPhoneAndAPlainOne) {
    const auto* tall = engine::FindSimulatedDevice("notch-tall");
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->width, 1080);
    EXPECT_EQ(tall->height, 2340);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(tall->safeArea, (engine::ScreenInsets{100, 60, 0, 0}));
    const auto* plain = engine::FindSimulatedDevice("phone-16x9");
    ASSERT_NE(plain, nullptr);
    // Cross-multiplied, so the 16:9 ratio is compared in whole numbers without rounding.
    EXPECT_EQ(plain->height * 9, plain->width * 16);
    EXPECT_EQ(plain->safeArea, engine::ScreenInsets{});
    EXPECT_EQ(engine::FindSimulatedDevice("toaster"), nullptr);
}

}  // namespace
