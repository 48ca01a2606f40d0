/*
 * Runs the collector's store on request bodies built by the SDKs' own batch shapers, so the format
 * that is sent and the format that is parsed are checked against each other. Session() makes ten
 * outbox records and shapes them into requests, which the first two tests pass through Parse and
 * Store into a database in a temporary folder. The last test needs no database, since it feeds
 * Parse hand-written bodies that it must refuse.
 */
#include <gtest/gtest.h>

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "sdk/AppsFlyer/AppsFlyer.h"
#include "sdk/Facebook/Facebook.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"
#include "tests/support/TestSupport.h"
#include "tools/analytics-collector/CollectorStore.h"

using namespace tools::collector;
using sdk::analytics::OutboxRecord;

namespace {

// The sequence number makes both the id and the time: seq 3 gives "inst-3" and
// 1'700'000'000'000'003. The store keys records by id alone, across services, so two records of
// one session must not share a seq.
OutboxRecord Record(const std::string& service, std::uint64_t seq, nlohmann::ordered_json body) {
    OutboxRecord record;
    record.seq = seq;
    record.id = "inst-" + std::to_string(seq);
    record.service = service;
    record.timeMicros = 1'700'000'000'000'000 + static_cast<std::int64_t>(seq);
    record.body = std::move(body);
    return record;
}

nlohmann::ordered_json Event(const std::string& name, nlohmann::ordered_json params) {
    return {{"kind", "event"}, {"name", name}, {"params", std::move(params)}};
}

/// What the game's three SDKs upload for a short session: two levels, an advertisement, a frame window,
/// the attribution properties, an AppsFlyer and a Facebook event.
std::vector<sdk::analytics::UploadRequest> Session() {
    const std::vector<OutboxRecord> firebase{
        Record("firebase", 1, Event("app_open", nlohmann::ordered_json::object())),
        Record("firebase", 2, {{"kind", "user_property"}, {"name", "af_status"}, {"value", "Non-organic"}}),
        Record("firebase", 3, Event("LevelStarted", {{"level", 1}})),
        Record(
            "firebase", 4,
            Event("LevelEnded", {{"level", 1}, {"result", "win"}, {"playTime", 30.0}, {"totalTime", 31.0}})),
        Record("firebase", 5, Event("ShowAdInt", {{"level", 2}, {"placement", "LevelCompleted"}})),
        Record("firebase", 6, Event("LevelStarted", {{"level", 2}})),
        Record(
            "firebase", 7,
            Event("LevelEnded", {{"level", 2}, {"result", "win"}, {"playTime", 40.0}, {"totalTime", 80.0}})),
        Record("firebase", 8,
               Event("FPS", {{"avgFrameLength", 16.7},
                             {"maxFrameLenght", 40.0},
                             {"medFrameLenght", 16.6},
                             {"percentile_80", 17.0},
                             {"percentile_95", 20.0}})),
    };
    const auto firebaseShaper = sdk::firebase::FirebaseAnalytics::BatchShaper({"G-1", "secret"});
    const auto appsFlyerShaper = sdk::appsflyer::AppsFlyer::BatchShaper("com.app", "key");
    const auto facebookShaper = sdk::facebook::Facebook::BatchShaper("123");
    const std::vector<OutboxRecord> appsFlyer{
        Record("appsflyer", 9, {{"eventName", "af_purchase"}, {"eventValue", {{"af_revenue", "1.99"}}}})};
    const std::vector<OutboxRecord> facebook{
        Record("facebook", 10,
               {{"_eventName", "fb_mobile_activate_app"}, {"params", nlohmann::ordered_json::object()}})};
    // Passing "inst" to all three shapers is what makes the report count a single installation for
    // the three services.
    auto requests = firebaseShaper(firebase, "inst");
    for (const auto& more : {appsFlyerShaper(appsFlyer, "inst"), facebookShaper(facebook, "inst")})
        requests.insert(requests.end(), more.begin(), more.end());
    return requests;
}

// Parse compares "/mp/collect" exactly, so a query string left on would make it refuse the path.
// Without a '?' find gives npos and substr returns the whole path.
std::string PathOnly(const std::string& path) {
    return path.substr(0, path.find('?'));
}

}  // namespace

TEST(CollectorStore, StoresEachRecordOfEveryServiceOnceAndRecognisesResends) {
    testing_support::TempDir data;
    CollectorStore store(data.Path() / "analytics.db");
    size_t added = 0;
    for (const auto& request : Session())
        added += store.Store(CollectorStore::Parse(PathOnly(request.path), request.body));
    EXPECT_EQ(added, 10u);
    // Session() builds the same ids again, so each record hits an existing row: no row is added,
    // and its delivery count goes from 1 to 2, which makes Resent() 10.
    for (const auto& request : Session())
        EXPECT_EQ(store.Store(CollectorStore::Parse(PathOnly(request.path), request.body)), 0u);
    EXPECT_EQ(store.Count(), 10);
    EXPECT_EQ(store.Resent(), 10);

    CollectorStore reopened(data.Path() / "analytics.db");
    EXPECT_EQ(reopened.Count(), 10) << "the file keeps them";
}

TEST(CollectorStore, TheReportShowsLevelsAdsFrameTimeAndAttribution) {
    testing_support::TempDir data;
    CollectorStore store(data.Path() / "analytics.db");
    for (const auto& request : Session())
        store.Store(CollectorStore::Parse(PathOnly(request.path), request.body));
    const std::string report = store.Report();
    // Spacing counts, as these lines must match the report's column widths. Level 1 was started
    // once and won once after 30 seconds, so its row reads 1, 1, 1, 0, 30.00; the advertisement
    // carries no result and shows as "any".
    for (const char* line :
         {"10 records from 1 installations (0 resent records recognised)",
          "firebase   LevelStarted                      2", "appsflyer  af_purchase                       1",
          "facebook   fb_mobile_activate_app            1", "      1        1      1      0          30.00",
          "      2        1      1      0          40.00",
          "placement LevelCompleted   result any             1",
          "windows 1  mean 16.70  median of medians 16.60", "af_status        Non-organic",
          "first opens (af_first_open): 0   app opens (app_open): 1"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

TEST(CollectorStore, RejectsBodiesThatAreNoBatch) {
    // Each row stops at a different check in Parse: text that is not JSON, a Firebase event
    // without record_id, an AppsFlyer event whose eventValue parses but which has no record_id, a
    // Facebook event without _eventId, and an unknown path.
    const struct {
        const char* path;
        const char* body;
    } cases[] = {
        {"/mp/collect", "not json"},
        {"/mp/collect", R"({"events":[{"name":"e","params":{}}]})"},
        {"/inappevent/app", R"({"eventName":"e","eventValue":"{}"})"},
        {"/123/activities", R"({"custom_events":[{"_eventName":"e"}]})"},
        {"/elsewhere", "{}"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(CollectorStore::Parse(c.path, c.body), BadBatch) << c.path << " " << c.body;
}
