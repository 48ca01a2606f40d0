/*
 * Covers parsing of version texts, their ordering, and how VersionProvider decides whether the app
 * was updated since the last run. Initialize compares the running version with the one stored
 * under _version and then stores the running one, so each case fills the store first and inspects
 * it afterwards.
 */
#include <gtest/gtest.h>

#include "framework/Configs/VersionProvider.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"

using namespace corvela;
using configs_test::MemoryPreferences;

TEST(VersionProvider, ParsesVersionTexts) {
    struct Case {
        const char* text;
        AppVersion expected;
    };
    // Each part is read on its own: one that is not a number or does not fit an int becomes 0 and
    // the others still count, so "1.2b.3" gives 1, 0, 3. Missing parts are 0 and a fourth is
    // ignored.
    const Case cases[] = {
        {"1.2.3", {1, 2, 3}},  {"1.2", {1, 2, 0}},     {"7", {7, 0, 0}},        {"", {0, 0, 0}},
        {"1.ab.3", {1, 0, 3}}, {"1.2.3.4", {1, 2, 3}}, {" 2 . 5 ", {2, 5, 0}},  {"x.y.z", {0, 0, 0}},
        {"1..3", {1, 0, 3}},   {"1.2.", {1, 2, 0}},    {"-1.+2.3", {-1, 2, 3}}, {"99999999999.1", {0, 1, 0}},
        {"1.2b.3", {1, 0, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionProvider::Parse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(VersionProvider, OrdersByMajorThenMinorThenBuild) {
    EXPECT_LT((AppVersion{1, 9, 9}), (AppVersion{2, 0, 0}));
    EXPECT_LT((AppVersion{1, 2, 9}), (AppVersion{1, 3, 0}));
    EXPECT_LT((AppVersion{1, 2, 3}), (AppVersion{1, 2, 4}));
    EXPECT_EQ((AppVersion{1, 2, 3}), (AppVersion{1, 2, 3}));
}

TEST(VersionProvider, TellsAnUpdatedRunFromTheStoredVersion) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        const char* running;
        bool isNew;
    };
    const Case cases[] = {
        {"first run", std::nullopt, "1.0.0", true},
        {"same version", "1.2.3", "1.2.3", false},
        {"newer build", "1.2.3", "1.2.4", true},
        {"newer minor", "1.2.3", "1.3", true},
        {"older version (downgrade)", "2.0.0", "1.9.9", false},
        {"unparsable stored text counts as 0.0.0", "garbage", "0.0.1", true},
    };
    for (const auto& c : cases) {
        // A fresh store per row, since Initialize writes to it and would otherwise affect the next
        // row.
        auto prefs = std::make_shared<MemoryPreferences>();
        if (c.stored) prefs->values["_version"] = *c.stored;
        VersionProvider provider(prefs, c.running);
        provider.Initialize();
        EXPECT_EQ(provider.IsNewVersion(), c.isNew) << c.name;
        EXPECT_EQ(provider.CurrentVersion(), VersionProvider::Parse(c.running)) << c.name;
        // The text is stored as given, "1.3" and not "1.3.0", and a downgrade overwrites the
        // higher version too.
        EXPECT_EQ(prefs->values["_version"], c.running) << c.name << ": the running version is stored";
    }
}

TEST(VersionProvider, KeepsTheNewVersionFlagForTheWholeRun) {
    auto prefs = std::make_shared<MemoryPreferences>();
    prefs->values["_version"] = "1.0.0";
    VersionProvider provider(prefs, "1.1.0");
    provider.Initialize();
    // The store now says 1.1.0, but this run stays "new" so every single_version value still replaces.
    EXPECT_TRUE(provider.IsNewVersion());
    // Shares the store with the first provider, which has already written 1.1.0, so the versions
    // are now equal and the flag is off.
    VersionProvider nextRun(prefs, "1.1.0");
    nextRun.Initialize();
    EXPECT_FALSE(nextRun.IsNewVersion());
}
