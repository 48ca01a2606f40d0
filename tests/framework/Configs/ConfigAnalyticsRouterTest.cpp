/*
 * Checks which applied configs lead to an analytics event and where the A/B test data in it comes
 * from. A scripted provider feeds text with an optional _meta prefix to a ConfigCache; the router
 * looks up the key there and sends through a recording wrapper whose list the tests compare. When
 * the cache finds nothing, the router takes the meta from the applied text itself.
 */
#include <gtest/gtest.h>

#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/ConfigAnalyticsRouter.h"
#include "framework/Configs/ConfigCache.h"
#include "framework/Configs/MetaExtractor.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using engine::LogLevel;

namespace {

struct SentEvent {
    std::string name;
    IAnalyticsWrapper::Parameters parameters;
    bool operator==(const SentEvent&) const = default;
};

class RecordingAnalytics final : public IAnalyticsWrapper {
public:
    void SendEvent(const std::string& eventName, const Parameters& parameters) override {
        // Throws before recording, so a failed send leaves no entry in the list.
        if (fails) throw std::runtime_error("analytics broke");
        sent.push_back({eventName, parameters});
    }
    std::vector<SentEvent> sent;
    bool fails = false;
};

SentEvent AbEvent(const std::string& key, const std::string& test, const std::string& variant) {
    return {"ab_test_config_applied", {{"config_name", key}, {"ab_test_name", test}, {"variant", variant}}};
}

class ConfigAnalyticsRouterTest : public ::testing::Test {
protected:
    ConfigAnalyticsRouterTest() {
        // The member initialisers below have already run when this body starts. The provider is
        // set and the cache initialised here, before any test makes the router do a lookup.
        cache->SetProvider(remote);
        cache->Initialize();
    }

    testing_support::LogCapture log;
    std::shared_ptr<configs_test::ScriptedProvider> remote =
        std::make_shared<configs_test::ScriptedProvider>();
    std::shared_ptr<ConfigCache> cache = std::make_shared<ConfigCache>(
        std::make_shared<MetaExtractor>(),
        std::make_shared<configs_test::FixedVersionProvider>(AppVersion{1, 0, 0}, false));
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // Declared last because it takes the cache and the recorder created above; both are shared
    // with the tests.
    ConfigAnalyticsRouter router{std::make_shared<MetaExtractor>(), cache, analytics};
};

TEST_F(ConfigAnalyticsRouterTest, ReportsOnlyValuesOfAnABTest) {
    struct Case {
        const char* name;
        std::string cached;
        std::vector<SentEvent> sent;
    };
    // An empty test name counts as no test, so nothing is sent. A named test without a variant is
    // still reported, with an empty string as the variant.
    const Case cases[] = {
        {"no meta", R"(["a","b"])", {}},
        {"meta without a test", R"(_meta:{"type":"every_time"}["a"])", {}},
        {"empty test name", R"(_meta:{"abTestName":"","abVariant":"B"}["a"])", {}},
        {"a test and its variant",
         R"(_meta:{"abTestName":"order_test","abVariant":"B"}["a"])",
         {AbEvent("levels_order", "order_test", "B")}},
        {"a test without a variant",
         R"(_meta:{"abTestName":"order_test"}["a"])",
         {AbEvent("levels_order", "order_test", "")}},
    };
    for (const auto& c : cases) {
        analytics->sent.clear();
        remote->values["levels_order"] = c.cached;
        // Empties the cache between cases; otherwise a value kept from the previous case could win
        // over the new text and its meta would decide.
        cache->Serialize(CacheSave{});
        // The applied text carries no meta, so the test name in an event can only come from the
        // cache.
        router.SendEventAboutAppliedConfig("levels_order", false, R"(["a"])");
        EXPECT_EQ(analytics->sent, c.sent) << c.name;
    }
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

// The two sources disagree on purpose: the local value x=2 is applied because the primary knows no
// key, while the event still names variant A from the remote text in the cache.
TEST_F(ConfigAnalyticsRouterTest, TheMetaComesFromTheCacheWhenTheSecondaryDeliveredTheValue) {
    remote->values["levels_order"] = R"(_meta:{"abTestName":"order_test","abVariant":"A"}{"x":1})";
    auto failingPrimary = std::make_shared<configs_test::ScriptedProvider>();  // knows no key
    auto local = configs_test::LoadedFetcher({{"levels_order", R"({"x":2})"}});
    // The no-op deleter lets the applier share the router without owning it; the router is a
    // fixture member and must not be deleted here.
    BackedUpConfigApplier applier(failingPrimary, local,
                                  std::shared_ptr<IConfigAnalyticsRouter>(&router, [](auto*) {}));
    std::string applied;
    applier.ApplyConfigOf(
        "levels_order", [&](std::string_view text) { applied = text; }, false);

    EXPECT_EQ(applied, R"({"x":2})");
    EXPECT_EQ(analytics->sent, (std::vector<SentEvent>{AbEvent("levels_order", "order_test", "A")}));
}

TEST_F(ConfigAnalyticsRouterTest, AValueTheCacheCannotFindIsSplitItself) {
    // Not cached and unknown to the cache's source: the applied text's own meta decides.
    router.SendEventAboutAppliedConfig("level_", true, R"(_meta:{"abTestName":"levels","abVariant":"C"}[1])");
    EXPECT_EQ(analytics->sent, (std::vector<SentEvent>{AbEvent("level_", "levels", "C")}));

    // The meta's brace is not closed, so no test name can be read: the event count stays at one
    // and two errors are logged, both quoting the text.
    router.SendEventAboutAppliedConfig("broken", false, R"(_meta:{"abTestName":"x")");
    EXPECT_EQ(analytics->sent.size(), 1u);
    EXPECT_TRUE(
        log->Has(LogLevel::Error, R"(Failed to parse config for analytics: _meta:{"abTestName":"x")"));
    EXPECT_TRUE(log->Has(LogLevel::Error,
                         "Failed to get meta for config: broken\n"
                         R"(_meta:{"abTestName":"x")"));
}

// The router does not catch errors of the analytics wrapper, so code that applies a config has to
// expect them.
TEST_F(ConfigAnalyticsRouterTest, AnAnalyticsFailureReachesTheCaller) {
    remote->values["levels_order"] = R"(_meta:{"abTestName":"order_test","abVariant":"B"}["a"])";
    analytics->fails = true;
    EXPECT_THROW(router.SendEventAboutAppliedConfig("levels_order", false, R"(["a"])"), std::runtime_error);
}

}  // namespace
