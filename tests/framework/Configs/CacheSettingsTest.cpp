/*
 * Checks that cache settings load from the packaged asset, and how absent, mistyped and empty
 * input differ.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/Configs/CacheSettings.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

TEST(CacheSettings, ThePackagedAssetEnablesTheCache) {
    auto settings = CacheSettings::Load(testing_support::ResourcesDir());
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->IsCacheEnabled());
}

TEST(CacheSettings, AMissingOrMalformedAssetIsNone) {
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    EXPECT_FALSE(CacheSettings::Load(dir.Path()).has_value());
    std::ofstream(dir / "CacheSettings.json") << R"({"isCacheEnabled": "yes"})";
    EXPECT_FALSE(CacheSettings::Load(dir.Path()).has_value());
    // The temporary stream closes at the end of this statement, so the load sees the text. An
    // empty object is valid and means disabled, unlike the mistyped value above, which yields
    // none.
    std::ofstream(dir / "CacheSettings.json") << R"({})";
    ASSERT_TRUE(CacheSettings::Load(dir.Path()).has_value());
    EXPECT_FALSE(CacheSettings::Load(dir.Path())->IsCacheEnabled());
}
