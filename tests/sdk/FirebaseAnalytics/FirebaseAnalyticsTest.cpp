#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"
#include "tests/support/TestSupport.h"

using sdk::firebase::FirebaseAnalytics;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(FirebaseAnalytics, AppendsEventsAndUserPropertiesAsJsonLines) {
    testing_support::TempDir data;
    FirebaseAnalytics analytics(data.Path() / FirebaseAnalytics::DefaultOutboxName);
    analytics.LogEvent("LevelEnded",
                       {{"result", std::string("win")}, {"level", std::int64_t{3}}, {"time", 12.5}});
    analytics.SetUserProperty("cohort", "b\"quoted\"");
    analytics.LogEvent("FPS", {});

    EXPECT_EQ(
        Lines(analytics.OutboxFile()),
        (std::vector<std::string>{
            R"({"event":"LevelEnded","parameters":{"result":"win","level":3,"time":12.5}})",
            R"({"userProperty":"cohort","value":"b\"quoted\""})", R"({"event":"FPS","parameters":{}})"}));

    FirebaseAnalytics nextRun(analytics.OutboxFile());
    nextRun.LogEvent("LevelStarted", {});
    EXPECT_EQ(Lines(analytics.OutboxFile()).size(), 4u) << "a new instance appends to the same outbox";
}

TEST(FirebaseAnalytics, ConcurrentRecordsStayWholeLines) {
    testing_support::TempDir data;
    FirebaseAnalytics analytics(data.Path() / "outbox.jsonl");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&analytics, t] {
            for (int i = 0; i < 50; ++i)
                analytics.LogEvent("e", {{"thread", std::int64_t{t}}, {"i", std::int64_t{i}}});
        });
    for (auto& thread : threads) thread.join();
    const auto lines = Lines(analytics.OutboxFile());
    ASSERT_EQ(lines.size(), 200u);
    for (const auto& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST(FirebaseAnalytics, AnOutboxThatCannotBeWrittenFailsLoudly) {
    testing_support::TempDir data;
    FirebaseAnalytics analytics(data.Path() / "missing-folder" / "outbox.jsonl");
    EXPECT_THROW(analytics.LogEvent("e", {}), std::system_error);
    EXPECT_THROW(analytics.SetUserProperty("p", "v"), std::system_error);
}
