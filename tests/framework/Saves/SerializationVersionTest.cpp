/*
 * Checks how the pair of save format versions is read from JSON and verified, and how the process
 * then serves it. Tests that need a file write their own JSON into a temporary folder and load it
 * from there, while one test reads the real packaged asset. Verification is tried on values built
 * in memory, so it needs no files. The last test goes through the static interface, whose state
 * can't be reset, and reports its outcome as an exit code.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/Saves/detail/Serialization.h"
#include "framework/Saves/detail/SerializationVersion.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

namespace {

std::string Write(const testing_support::TempDir& dir, const std::string& text) {
    auto path = dir / "SerializationVersion.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before a caller reads it.
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(SerializationVersion, PackagedAssetHoldsEightAndEight) {
    const auto asset = SerializationVersion::Load(
        testing_support::ResourcesDir() / (std::string(SerializationVersion::ResourcePath) + ".json"));
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->currentVersion, 8);
    EXPECT_EQ(asset->minimumVersion, 8);
    EXPECT_EQ(SerializationVersion::FindError(asset), std::nullopt);
}

TEST(SerializationVersion, LoadKeepsDefaultsForMissingMembersAndRefusesBadFiles) {
    testing_support::TempDir dir;
    // An absent file gives an empty result, while a file that exists but can't be read as versions
    // throws.
    EXPECT_EQ(SerializationVersion::Load(dir / "absent.json"), std::nullopt);
    const auto partial = SerializationVersion::Load(Write(dir, R"({"currentVersion": 9})"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->currentVersion, 9);
    // The JSON holds no minimum, so this 8 is the member's own default surviving the load.
    EXPECT_EQ(partial->minimumVersion, 8);
    EXPECT_THROW(SerializationVersion::Load(Write(dir, "{not json")), std::runtime_error);
    EXPECT_THROW(SerializationVersion::Load(Write(dir, R"({"currentVersion": "x"})")), std::runtime_error);
}

TEST(SerializationVersion, VerificationReportsTheFirstProblemOnly) {
    struct Case {
        std::optional<SerializationVersion> asset;
        std::optional<std::string> error;
    };
    const std::string missing =
        "Please, add SerializationVersion asset to Resources/Settings via Create menu "
        "(Corvela/Saves/Serialization "
        "Version)";
    const std::string below = "Current serialization version is less than minimum";
    const std::string notPositive =
        "Serialization version is less than or equal to 0. Please make sure version is positive number";
    // The order of the checks shows where both problems apply: {0, 5} is below its minimum and not
    // positive, yet reports the first. {0, 0} passes that check because 0 is not less than 0, and
    // then fails on sign. {8, -1} shows that the minimum must be positive too.
    const Case cases[] = {
        {std::nullopt, missing},
        {SerializationVersion{7, 8}, below},
        {SerializationVersion{0, 5}, below},
        {SerializationVersion{0, 0}, notPositive},
        {SerializationVersion{8, -1}, notPositive},
        {SerializationVersion{9, 8}, std::nullopt},
        {SerializationVersion{8, 8}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SerializationVersion::FindError(c.asset), c.error);
}

// The versions are process-wide and fixed once read, so this runs in a fresh process of its own.
TEST(SerializationDeathTest, VersionsComeFromTheAssetPathOnceRead) {
    // This style starts the test binary again for the child, so versions read earlier in the
    // parent process are not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing_support::TempDir dir;
    const auto path = Write(dir, R"({"currentVersion": 12, "minimumVersion": 10})");
    EXPECT_EXIT(
        {
            Serialization::SetAssetPath(path);
            bool ok = Serialization::CurrentVersion() == 12 && Serialization::MinimumVersion() == 10;
            try {
                // Both versions have been read by now, so even the same path must be refused;
                // reaching the next line means that no exception came.
                Serialization::SetAssetPath(path);
                ok = false;
            } catch (const std::logic_error&) {
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
