/*
 * Drives the AppsFlyer platform, its conversion callbacks and its installer, and judges them by
 * the records left in an analytics outbox and by captured log lines. Both SDK objects write to the
 * same outbox, so the records also show the order of calls across the two services. The platform
 * turns game and purchase events into AppsFlyer records, while the callbacks turn conversion JSON
 * into Firebase events and user properties. The last test runs the whole chain, where bindings
 * must be installed and completed before the initializer is injected and prepared.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "framework/Analytics.AppsFlyerPlatform/AfAttributionData.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerAnalyticsInstaller.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerPlatform.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerTrackerCallbacks.h"
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

namespace {

/// The outbox and the two SDKs the AppsFlyer module talks to, in a temporary data folder.
struct Services {
    // Declared first because the initializers below call data.Path() and members are built in
    // declaration order. It is also destroyed after them.
    testing_support::TempDir data;
    std::shared_ptr<sdk::analytics::Outbox> outbox =
        std::make_shared<sdk::analytics::Outbox>(sdk::analytics::OutboxSettings{.folder = data.Path()});
    std::shared_ptr<sdk::appsflyer::AppsFlyer> appsFlyer = std::make_shared<sdk::appsflyer::AppsFlyer>(
        outbox, sdk::appsflyer::AppsFlyerStandInSettings{.folder = data.Path()});
    std::shared_ptr<sdk::firebase::FirebaseAnalytics> firebase =
        std::make_shared<sdk::firebase::FirebaseAnalytics>(outbox);

    /// "service name" per record, user properties as "firebase property=value".
    std::vector<std::string> Records() const {
        std::vector<std::string> out;
        for (const auto& r : outbox->PendingRecords()) {
            if (r.body.value("kind", "") == "user_property") {
                out.push_back(r.service + " " + r.body.value("name", "") + "=" + r.body.value("value", ""));
            } else {
                // The nested default covers two record shapes: the name is read from "name" if
                // present, otherwise from "eventName", which is the key AppsFlyer records use. A
                // record with neither still gives an entry, so the number of records stays
                // visible.
                out.push_back(r.service + " " + r.body.value("name", r.body.value("eventName", "")));
            }
        }
        return out;
    }
};

// FIRST is a bare word, so this text is not valid JSON until WithFirstLaunch replaces it. One cost
// is given as text and the other as a number, so the parser has to take both forms.
constexpr const char* Campaign =
    R"({"af_status":"Non-organic","media_source":"net","campaign":"[US] [IOS] [Video] [Puzzle] test",
  "campaign_id":"c1","adgroup_id":"g1","Adset":"s","adset_id":"s1","af_cpi":"0.4","af_channel":"video",
  "cost_cents_USD":"45","orig_cost":0.45,"is_first_launch":FIRST})";

std::string WithFirstLaunch(bool first) {
    std::string text = Campaign;
    // The search is case-sensitive and therefore skips the is_first_launch key; 5 is the length of
    // the word it replaces. The result is a JSON boolean without quotes.
    text.replace(text.find("FIRST"), 5, first ? "true" : "false");
    return text;
}

}  // namespace

// Three rules show in the rows. With pipes, the fourth segment is taken and lowercased, so
// "0|a|b|Casual|x" gives "casual" and three segments give "other". With brackets, a keyword such
// as install, purch or value wins in any case and yields its short form, even when a fourth
// bracket exists. Without a keyword, the fourth bracket is taken with its case kept, so "[Puzzle]"
// gives "Puzzle" and three brackets give "other".
TEST(AppsFlyerTrackerCallbacks, ExtractsTheCampaignCategory) {
    const struct {
        const char* campaign;
        const char* category;
    } cases[] = {
        {"0|a|b|Casual|x", "casual"},
        {"0|a|b|Casual", "casual"},
        {"0|a|b", "other"},
        {"[US] [IOS] [Video] [Puzzle] test", "Puzzle"},
        {"[INSTALL-broad] x", "install"},
        {"x [Purchase] [a] [b] [c]", "purch"},
        {"[value_high] y", "value"},
        {"no brackets at all", "other"},
        {"[a] [b] [c]", "other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppsFlyerTrackerCallbacks::extractCategory(c.campaign), c.category) << c.campaign;
}

// TotalSeconds is sent through each way of calling used here (a list, no parameters, one number,
// one text), because a filter missing from a single overload would let it through.
TEST(AppsFlyerPlatform, SendsTextValuesAndNeverTotalSeconds) {
    Services services;
    AppsFlyerPlatform platform(services.appsFlyer);
    platform.TrackGameEvent("TotalSeconds", AnalyticsParameters{{"s", std::int32_t{1}}});
    platform.TrackGameEvent("TotalSeconds");
    platform.TrackGameEvent("TotalSeconds", "s", std::int32_t{2});
    platform.TrackGameEvent("TotalSeconds", "s", std::string("x"));
    platform.TrackGameEvent("LevelEnded",
                            AnalyticsParameters{{"level", std::int32_t{3}}, {"playTime", 35.5f}});
    platform.TrackGameEvent("Opened");
    platform.TrackGameEvent("Shown", "placement", std::string("LevelCompleted"));

    // Seven calls leave three records. Numbers arrive as JSON texts, 3 as "3" and 35.5f as "35.5",
    // and an event without parameters still carries an empty eventValue object.
    const auto records = services.outbox->PendingRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].body.dump(),
              R"({"eventName":"LevelEnded","eventValue":{"level":"3","playTime":"35.5"}})");
    EXPECT_EQ(records[1].body.dump(), R"({"eventName":"Opened","eventValue":{}})");
    EXPECT_EQ(records[2].body.dump(), R"({"eventName":"Shown","eventValue":{"placement":"LevelCompleted"}})");
}

// The currency is both set on the SDK and sent inside the event. The values are compared as dumped
// text, so their order counts too. The transaction id "t-1" becomes af_receipt_id, while "cart"
// and "receipt" appear nowhere in the event values.
TEST(AppsFlyerPlatform, APurchaseSendsItsValuesInOrderAndSetsTheCurrency) {
    Services services;
    AppsFlyerPlatform platform(services.appsFlyer);
    platform.TrackBusinessEvent("EUR", 1.99, SpendingInfo("booster", "b-7"), "cart", "receipt", "t-1");
    EXPECT_EQ(services.appsFlyer->CurrencyCode(), "EUR");
    const auto records = services.outbox->PendingRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].body["eventName"], "af_purchase");
    EXPECT_EQ(records[0].body["eventValue"].dump(),
              R"({"af_currency":"EUR","af_revenue":"1.99","af_quantity":"1","af_content_type":"booster",)"
              R"("af_content_id":"b-7","af_receipt_id":"t-1"})");
}

// A first launch adds af_first_open at the front and af_category at the end, 14 records in all. A
// later launch gives 12: campaign_details and the eleven properties.
TEST(AppsFlyerTrackerCallbacks, ConversionDataBecomesFirebaseEventsAndUserProperties) {
    // Listed in the order the callback sets them, since the comparison below is by position.
    const std::vector<std::string> properties{"firebase af_campaign=[US] [IOS] [Video] [Puzzle] test",
                                              "firebase af_campaign_id=c1",
                                              "firebase af_cost_cents=45",
                                              "firebase af_orig_cost=0.45",
                                              "firebase af_media_source=net",
                                              "firebase af_status=Non-organic",
                                              "firebase af_adgroup_id=g1",
                                              "firebase af_adset=s",
                                              "firebase af_adset_id=s1",
                                              "firebase af_cpi=0.4",
                                              "firebase af_channel=video"};
    const struct {
        bool firstLaunch;
        std::vector<std::string> expected;
    } cases[] = {
        {true,
         [&] {
             std::vector<std::string> e{"firebase af_first_open", "firebase campaign_details"};
             e.insert(e.end(), properties.begin(), properties.end());
             e.push_back("firebase af_category=Puzzle");
             return e;
         }()},
        {false,
         [&] {
             std::vector<std::string> e{"firebase campaign_details"};
             e.insert(e.end(), properties.begin(), properties.end());
             return e;
         }()},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so the second case does not see the records or log lines of
        // the first.
        Services services;
        testing_support::LogCapture log;
        engine::Engine engine;
        auto object = engine::GameObject::Create("AppsFlyerObject");
        auto& callbacks = object->AddComponent<AppsFlyerTrackerCallbacks>();
        // The component is created without a container here, so its two services are assigned by
        // hand before the callback runs.
        callbacks.AppsFlyer = services.appsFlyer;
        callbacks.FirebaseAnalytics = services.firebase;
        callbacks.onConversionDataSuccess(WithFirstLaunch(c.firstLaunch));
        EXPECT_EQ(services.Records(), c.expected) << "first launch " << c.firstLaunch;
        EXPECT_TRUE(log->Contains("Campaign: [US] [IOS] [Video] [Puzzle] test, MediaSource: net"));
        if (c.firstLaunch) {
            // The text "45" becomes the number 45.0. The value 0.45 passes through a 32-bit float
            // and is widened again, which is why it reads 0.44999998807907104; keeping it as a
            // double would change this text.
            EXPECT_EQ(
                services.outbox->PendingRecords()[0].body["params"].dump(),
                R"({"campaign":"[US] [IOS] [Video] [Puzzle] test","source":"net","status":"Non-organic",)"
                R"("cost_cents_usd":45.0,"orig_cost":0.44999998807907104})");
        }
    }
}

// The first input is not JSON at all; the second parses but holds texts that are neither a boolean
// nor a number. Each call logs one exception and lets none escape. As no record appears,
// conversion has to finish before the first event is sent.
TEST(AppsFlyerTrackerCallbacks, MalformedConversionDataIsLoggedAndSendsNothing) {
    Services services;
    testing_support::LogCapture log;
    engine::Engine engine;
    auto object = engine::GameObject::Create("AppsFlyerObject");
    auto& callbacks = object->AddComponent<AppsFlyerTrackerCallbacks>();
    callbacks.AppsFlyer = services.appsFlyer;
    callbacks.FirebaseAnalytics = services.firebase;
    callbacks.onConversionDataSuccess("not json");
    callbacks.onConversionDataSuccess(R"({"is_first_launch":"yes please","cost_cents_USD":"lots"})");
    EXPECT_TRUE(services.Records().empty());
    EXPECT_EQ(log->Texts(engine::LogLevel::Exception).size(), 2u);
}

// Covers the odd inputs of the parser: the number 17 becomes the text "17", a null cost reads like
// an absent one, and the boolean prints as "True" with a capital letter.
TEST(AfAttributionData, ItsTextFormListsTwelveFieldsAbsentOnesEmpty) {
    const auto data = AfAttributionData::FromJson(
        R"({"af_status":"Organic","is_first_launch":true,"Timestamp":17,"orig_cost":null,"click_time":"2026-12-24 18:30:00.000"})");
    EXPECT_EQ(
        data.ToString(),
        "ClickTime: 2026-12-24 18:30:00.000, InstallTime: , AfStatus: Organic, ClickId: , CostCentsUsd: , "
        "IsFirstLaunch: True, AfR: , Campaign: , MediaSource: , Timestamp: 17, AfClickLookback: , "
        "OrigCost: ");
}

// Missing settings are reported but do not block: Verified() is true in every row, and only the
// warnings differ. Their order is part of the check.
TEST(AppsFlyerAnalyticsInstaller, ChecksItsSettingsWithWarningsOnly) {
    const struct {
        const char* settings;  // null: no settings resource
        std::vector<std::string> warnings;
    } cases[] = {
        {nullptr, {"AppsFlyer settings is missing. Appsflyer will not work properly"}},
        {R"({"AppsFlyerDeveloperKey": ""})",
         {"AppsFlyer configuration parameters is missing. Appsflyer will not work properly",
          "AppsFlyer developer key is missing"}},
        {R"({"AppsFlyerDeveloperKey": "k"})", {}},
    };
    for (const auto& c : cases) {
        testing_support::TempDir content;
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before anything reads it.
        if (c.settings) std::ofstream(content.Path() / "AppsFlyerSettings.json") << c.settings;
        engine::di::Container container;
        container.BindInstance(std::make_shared<engine::Resources>(content.Path()));
        AppsFlyerAnalyticsInstaller module;
        module.InjectMembers(container);
        testing_support::LogCapture log;
        EXPECT_TRUE(module.Verify().Verified());
        EXPECT_EQ(log->Texts(engine::LogLevel::Warning), c.warnings) << (c.settings ? c.settings : "none");
    }
}

TEST(AppsFlyerAnalyticsInstaller, StartingTheModuleStartsTheSdkWithThePersistentCallbacks) {
    Services services;
    testing_support::TempDir content;
    std::ofstream(content.Path() / "AppsFlyerSettings.json") << R"({"AppsFlyerDeveloperKey": "k"})";
    engine::Engine engine;
    engine::di::Container container;
    container.BindInstance(std::make_shared<engine::Resources>(content.Path()));
    container.BindInstance(services.outbox);
    container.BindInstance(services.appsFlyer);
    container.BindInstance(services.firebase);
    AppsFlyerAnalyticsInstaller module;
    module.InjectMembers(container);
    // Bindings go in before Complete, and the initializer gets its members from the completed
    // container before Prepare starts the SDK.
    module.InstallBindings();
    container.Complete();
    auto initializer = module.ModuleInitializer();
    initializer->InjectMembers(container);
    initializer->Prepare();

    EXPECT_TRUE(services.appsFlyer->IsStarted());
    // The callback object is looked for in the persistent scene, which also shows that Prepare
    // created it there under this name.
    auto* object = engine.GetScenes().GetPersistentScene().Find("AppsFlyerObject");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<AppsFlyerTrackerCallbacks>(), nullptr);
    const auto records = services.Records();
    // No frame is run after Prepare, so the conversion data has already been handled by the time
    // it returns. An organic install sends neither campaign_details nor af_category, which leaves
    // 1 + 11 = 12 records.
    ASSERT_EQ(records.size(), 12u)
        << "an organic first launch: the first-open event and the eleven properties";
    EXPECT_EQ(records[0], "firebase af_first_open");
    // Index 6 follows from the property order: af_first_open is 0, then campaign, campaign id, two
    // costs and media source take 1 to 5.
    EXPECT_EQ(records[6], "firebase af_status=Organic");
    EXPECT_EQ(container.ResolveAll<IAnalyticsPlatform>().size(), 1u);
}
