/*
 * Checks the two halves of the analytics path: how calls turn into stored outbox records, and how
 * a batch of such records turns into upload requests. The first half logs through a real outbox
 * and reads its pending records back. The second calls the batch shaper directly with records made
 * by hand, so no network is involved.
 */
#include <gtest/gtest.h>

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"
#include "tests/support/TestSupport.h"

using namespace sdk::firebase;
using sdk::analytics::Outbox;
using sdk::analytics::OutboxRecord;

TEST(FirebaseAnalytics, RecordsEventsAndUserPropertiesWithTypedParametersInOrder) {
    testing_support::TempDir data;
    auto outbox = std::make_shared<Outbox>(sdk::analytics::OutboxSettings{.folder = data.Path()});
    FirebaseAnalytics analytics(outbox);
    // The value types matter: the integer must come out as 3 and the double as 12.5, not as texts.
    analytics.LogEvent("LevelEnded",
                       {{"result", std::string("win")}, {"level", std::int64_t{3}}, {"time", 12.5}});
    analytics.SetUserProperty("cohort", "b\"quoted\"");
    analytics.LogEvent(EventAppOpen, {});

    std::vector<std::string> bodies;
    for (const auto& record : outbox->PendingRecords()) {
        EXPECT_EQ(record.service, "firebase");
        bodies.push_back(record.body.dump());
    }
    // Comparing dumped text also fixes the order of the keys, which a comparison of parsed objects
    // might let pass.
    EXPECT_EQ(bodies,
              (std::vector<std::string>{
                  R"({"kind":"event","name":"LevelEnded","params":{"result":"win","level":3,"time":12.5}})",
                  R"({"kind":"user_property","name":"cohort","value":"b\"quoted\""})",
                  R"({"kind":"event","name":"app_open","params":{}})"}));
}

TEST(FirebaseAnalytics, BatchesTakeTheMeasurementProtocolsShape) {
    std::vector<OutboxRecord> records;
    auto add = [&](nlohmann::ordered_json body) {
        OutboxRecord record;
        // The number follows from the position: the second record gets seq 2, id "install-2" and
        // time 1002.
        record.seq = records.size() + 1;
        record.id = "install-" + std::to_string(record.seq);
        record.service = "firebase";
        record.timeMicros = 1000 + static_cast<std::int64_t>(record.seq);
        record.body = std::move(body);
        records.push_back(std::move(record));
    };
    add({{"kind", "user_property"}, {"name", "af_status"}, {"value", "Organic"}});
    // The 26 events take numbers 2 to 27, between a property with number 1 and the same property
    // with number 28.
    for (int i = 0; i < 26; ++i) add({{"kind", "event"}, {"name", "FPS"}, {"params", {{"i", i}}}});
    add({{"kind", "user_property"}, {"name", "af_status"}, {"value", "Non-organic"}});

    const auto requests = FirebaseAnalytics::BatchShaper({"G-TEST", "s&cret"})(records, "install");
    ASSERT_EQ(requests.size(), 2u) << "at most 25 events per request";
    // The ampersand in the secret must be escaped, or it would start a new query parameter.
    EXPECT_EQ(requests[0].path, "/mp/collect?measurement_id=G-TEST&api_secret=s%26cret");
    const auto first = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(first["client_id"], "install");
    EXPECT_EQ(first["events"].size(), 25u);
    EXPECT_EQ(first["events"][0]["name"], "FPS");
    EXPECT_EQ(first["events"][0]["params"], (nlohmann::json{{"i", 0}, {"record_id", "install-2"}}));
    EXPECT_EQ(first["events"][0]["timestamp_micros"], 1002);
    EXPECT_EQ(first["user_properties"]["af_status"],
              (nlohmann::json{{"value", "Organic"}, {"record_id", "install-1"}}));
    const auto second = nlohmann::json::parse(requests[1].body);
    // 26 events less the 25 in the first request leave one. The second property setting goes here,
    // so it does not overwrite the value that applied to the earlier events.
    EXPECT_EQ(second["events"].size(), 1u);
    EXPECT_EQ(second["user_properties"]["af_status"]["value"], "Non-organic")
        << "a later setting of a property travels after the events before it";
}

TEST(FirebaseAnalytics, AnOutboxThatCannotBeWrittenFailsLoudly) {
    testing_support::TempDir data;
    FirebaseAnalytics analytics(
        std::make_shared<Outbox>(sdk::analytics::OutboxSettings{.folder = data.Path() / "missing-folder"}));
    EXPECT_THROW(analytics.LogEvent("e", {}), std::system_error);
    EXPECT_THROW(analytics.SetUserProperty("p", "v"), std::system_error);
}
