/*
 * Pins down when ConfigCache keeps a stored value and when it takes a fresh one. A lookup asks the
 * scripted provider even if the key is cached, and the meta in front of the fresh text helps
 * decide whether it replaces the old value. A well-formed meta prefix is stripped from the result.
 * Serialize and Deserialize let the tests fill and inspect the content without asking the
 * provider.
 */
#include <gtest/gtest.h>

#include "framework/Configs/ConfigCache.h"
#include "framework/Configs/MetaExtractor.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using configs_test::FixedVersionProvider;
using configs_test::ScriptedProvider;
using engine::LogLevel;

namespace {

class ConfigCacheTest : public ::testing::Test {
protected:
    ConfigCacheTest() {
        // Both calls precede any lookup, as the cache requires: a lookup before Initialize throws.
        cache.SetProvider(provider);
        cache.Initialize();
    }

    testing_support::LogCapture log;
    // The app runs as version 1.0.0 here, which is what makes a config for 9.0.0 a mismatch.
    std::shared_ptr<FixedVersionProvider> versions =
        std::make_shared<FixedVersionProvider>(AppVersion{1, 0, 0}, false);
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    ConfigCache cache{std::make_shared<MetaExtractor>(), versions};
};

}  // namespace

// "[1]" is stored with priority 0. "[2]" also has 0 and loses, while "[3]" has 1 and wins,
// bringing its own meta along.
TEST_F(ConfigCacheTest, AValueWithoutMetaStaysUntilAHigherPriorityArrives) {
    provider->values["speed"] = "[1]";
    EXPECT_EQ(cache.GetConfigOf("speed"), "[1]");
    EXPECT_EQ(cache.GetConfig("speed", false)->meta, ConfigMeta{});

    provider->values["speed"] = "[2]";
    EXPECT_EQ(cache.GetConfigOf("speed"), "[1]") << "same default meta never replaces";

    provider->values["speed"] = R"(_meta:{"priority":1}[3])";
    EXPECT_EQ(cache.GetConfigOf("speed"), "[3]");
    EXPECT_EQ(cache.GetConfig("speed", false)->meta.priority, 1);
}

// A lookup of an unknown key costs two provider calls and a later one costs a single call, hence 2
// and then 3.
TEST_F(ConfigCacheTest, AsksTheSourceAgainOnEveryLookup) {
    provider->values["k"] = "1";
    cache.GetConfigOf("k");
    EXPECT_EQ(provider->singleCalls, 2) << "first lookup stores, then the fresh value is fetched again";
    cache.GetConfigOf("k");
    EXPECT_EQ(provider->singleCalls, 3);
}

// The version 9.0.0 does not match, yet the first value is taken because the key has nothing
// stored. The same meta is refused once there is a value to replace.
TEST_F(ConfigCacheTest, TheFirstLookupStoresWithoutConsultingTheRules) {
    provider->values["k"] = R"(_meta:{"type":"concrete_version","appVersion":"9.0.0"}{"v":1})";
    EXPECT_EQ(cache.GetConfigOf("k"), R"({"v":1})");
    provider->values["k"] = R"(_meta:{"type":"concrete_version","appVersion":"9.0.0"}{"v":2})";
    EXPECT_EQ(cache.GetConfigOf("k"), R"({"v":1})")
        << "a concrete version for another app version never replaces";
}

// The first multi lookup also makes two provider calls, but on the multi counter. Its result is
// stored under the requested key, next to the single configs.
TEST_F(ConfigCacheTest, MultiConfigsAskTheMultiLookupAndShareTheMap) {
    provider->values["level_"] = "[1,2,3]";
    EXPECT_EQ(cache.GetMultiConfigOf("level_"), "[1,2,3]");
    EXPECT_EQ(provider->multiCalls, 2);
    EXPECT_EQ(provider->singleCalls, 0);
    ASSERT_EQ(cache.Deserialize().configs.size(), 1u);
    EXPECT_EQ(cache.Deserialize().configs[0].first, "level_");
}

// Keys differing only in case stay separate entries with their own values.
TEST_F(ConfigCacheTest, KeysAreExact) {
    provider->values["Speed"] = "1";
    provider->values["speed"] = "2";
    EXPECT_EQ(cache.GetConfigOf("Speed"), "1");
    EXPECT_EQ(cache.GetConfigOf("speed"), "2");
    EXPECT_EQ(cache.Deserialize().configs.size(), 2u);
}

TEST_F(ConfigCacheTest, ASourceErrorKeepsTheCachedValueAndIsLogged) {
    CacheSave save;
    save.configs.push_back({"k", Config{ConfigMeta{}, "kept"}});
    // Puts the value in directly, so the provider can be failing from the very first lookup.
    cache.Serialize(save);
    provider->broken = {"k"};
    EXPECT_EQ(cache.GetConfigOf("k"), "kept");
    EXPECT_TRUE(log->Has(LogLevel::Error, "Failed to fetch config from provider: k"));
    EXPECT_TRUE(log->Contains("broken k"));
}

// The two lookups fail differently: GetConfigOf throws, GetConfig returns an empty optional.
// Neither leaves an entry behind.
TEST_F(ConfigCacheTest, NeitherCacheNorSourceFailsTheLookup) {
    EXPECT_THROW(cache.GetConfigOf("missing"), ConfigKeyNotFoundError);
    EXPECT_FALSE(cache.GetConfig("missing", false).has_value());
    provider->values["empty"] = "";
    EXPECT_THROW(cache.GetConfigOf("empty"), ConfigKeyNotFoundError) << "an empty text yields no config";
    EXPECT_TRUE(cache.Deserialize().configs.empty());
}

TEST_F(ConfigCacheTest, AnUnbalancedMetaIsKeptRawWithDefaultMeta) {
    // The opening brace of the meta is not closed, so prefix and value cannot be split. The whole
    // text, prefix included, becomes the value.
    const std::string raw = R"(_meta:{"type":"every_time"[1,2])";
    provider->values["k"] = raw;
    EXPECT_EQ(cache.GetConfigOf("k"), raw);
    EXPECT_EQ(cache.GetConfig("k", false)->meta, ConfigMeta{});
    EXPECT_TRUE(log->Has(LogLevel::Error,
                         "Failed to parse config with key: k. Please check that config has valid "
                         "meta or no meta at all.\n" +
                             raw));
    EXPECT_TRUE(log->Contains("Could not extract meta."));
}

TEST_F(ConfigCacheTest, SerializeReplacesTheWholeContentAndDeserializeKeepsOrder) {
    provider->values["old"] = "1";
    cache.GetConfigOf("old");
    CacheSave save;
    save.configs.push_back({"b", Config{ConfigMeta{}, "2"}});
    save.configs.push_back({"a", Config{ConfigMeta{}, "1"}});
    // Drops "old" along with everything else, so the later count of three is b, a and the newly
    // fetched c, which goes to the end.
    cache.Serialize(save);
    EXPECT_EQ(cache.Deserialize(), save);
    provider->values["c"] = "3";
    cache.GetConfigOf("c");
    ASSERT_EQ(cache.Deserialize().configs.size(), 3u);
    EXPECT_EQ(cache.Deserialize().configs[2].first, "c");
}

// Uses no fixture, because the fixture's constructor already calls Initialize.
TEST(ConfigCache, LookupsBeforeInitializeFailLoudly) {
    ConfigCache cache(std::make_shared<MetaExtractor>(),
                      std::make_shared<FixedVersionProvider>(AppVersion{}, false));
    cache.SetProvider(std::make_shared<ScriptedProvider>());
    EXPECT_THROW(cache.GetConfigOf("k"), std::logic_error);
}

TEST_F(ConfigCacheTest, ACheckedLookupNeverKeepsAValueTheCheckRefuses) {
    // "bad" texts cannot be used; everything else can.
    const auto check = [](std::string_view value) {
        if (value.find("bad") != std::string_view::npos) throw std::invalid_argument("unusable");
    };
    struct Case {
        const char* name;
        std::optional<std::string> kept;
        std::string fresh;
        /// What the lookup yields (none: it fails and the caller falls back).
        std::optional<std::string> result;
        /// What the cache holds afterwards (none: the key is gone).
        std::optional<std::string> heldAfter;
    };
    // The check comes on top of the rules. Priority 1 would let "[bad]" replace "[1]", but the
    // refusal keeps "[1]". Equal default metas would keep "[bad]" over "[2]", but the kept value
    // is refused and gives way.
    const Case cases[] = {
        {"a bad first value is never stored", std::nullopt, "[bad]", std::nullopt, std::nullopt},
        {"a bad replacement leaves the good kept value", "[1]", R"(_meta:{"priority":1}[bad])", "[1]", "[1]"},
        {"a bad kept value is dropped for a good fresh one", "[bad]", "[2]", "[2]", "[2]"},
        {"bad on both sides leaves nothing", "[bad]", "[also bad]", std::nullopt, std::nullopt},
        {"a good replacement is taken as the rules say", "[1]", R"(_meta:{"priority":1}[3])", "[3]", "[3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CacheSave stored;
        if (c.kept) stored.configs.push_back({"k", Config{ConfigMeta{}, *c.kept}});
        // Replaces the content left by the previous case; without a kept value the case starts
        // from an empty cache.
        cache.Serialize(stored);
        provider->values["k"] = c.fresh;
        std::optional<std::string> result;
        // A failed lookup leaves the result empty, which is how the table states failure; the type
        // of the exception does not matter.
        try {
            result = cache.GetOrUpdateCheckedConfig("k", false, check);
        } catch (const std::exception&) {
        }
        EXPECT_EQ(result, c.result);
        std::optional<std::string> held;
        // Reads the content through Deserialize, since another lookup would ask the provider again
        // and could change what is held.
        for (const auto& [key, config] : cache.Deserialize().configs)
            if (key == "k") held = config.value;
        EXPECT_EQ(held, c.heldAfter);
        // Nor does a later unchecked lookup of this run take a refused fresh value.
        if (c.fresh.find("bad") != std::string::npos && !c.heldAfter) {
            // The provider still offers the refused text, so an empty result shows that the
            // refusal outlasts the checked lookup.
            EXPECT_FALSE(cache.GetConfig("k", false));
        }
    }
}
