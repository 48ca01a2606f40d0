/*
 * Checks that the Firebase platform passes parameters on with their types and that its installer
 * starts the service. Both tests read the result from the outbox; the second also captures the log
 * to see the configuration file warning come and go. Its module is verified first, then installed,
 * completed and prepared in that order.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "framework/Analytics.Firebase/FirebaseAnalyticsInstaller.h"
#include "framework/Analytics.Firebase/FirebaseAnalyticsPlatform.h"
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

TEST(FirebaseAnalyticsPlatform, LogsEachParameterWithItsOwnType) {
    testing_support::TempDir data;
    auto outbox =
        std::make_shared<sdk::analytics::Outbox>(sdk::analytics::OutboxSettings{.folder = data.Path()});
    FirebaseAnalyticsPlatform platform(std::make_shared<sdk::firebase::FirebaseAnalytics>(outbox));
    EXPECT_EQ(platform.Tags(), (std::vector<std::string>{"firebase", "fr"}));
    // The value 5000000000 does not fit in 32 bits, whose signed maximum is 2147483647, so a
    // narrowed integer would show. Both fractions, 35.5 and 0.25, are exact in binary and print
    // without rounding digits.
    platform.TrackGameEvent("LevelEnded", {{"level", std::int32_t{4}},
                                           {"big", std::int64_t{5000000000}},
                                           {"result", std::string("win")},
                                           {"playTime", 35.5f},
                                           {"ratio", 0.25}});
    const auto records = outbox->PendingRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].body.dump(),
              R"({"kind":"event","name":"LevelEnded","params":{"level":4,"big":5000000000,)"
              R"("result":"win","playTime":35.5,"ratio":0.25}})");
}

// The container gets just the outbox and Resources from the test, so the Firebase service itself
// has to come from the module's own bindings.
TEST(FirebaseAnalyticsInstaller, StartingLogsTheAppOpenEventAndTheCheckWantsTheConfigurationFile) {
    testing_support::TempDir data, content;
    auto outbox =
        std::make_shared<sdk::analytics::Outbox>(sdk::analytics::OutboxSettings{.folder = data.Path()});
    engine::di::Container container;
    container.BindInstance(outbox);
    container.BindInstance(std::make_shared<engine::Resources>(content.Path()));
    FirebaseAnalyticsInstaller module;
    module.InjectMembers(container);
    {
        testing_support::LogCapture log;
        module.Verify();
        EXPECT_EQ(log->Texts(engine::LogLevel::Warning),
                  std::vector<std::string>{
                      "Firebase configuration file is missing. Firebase will not work properly"});
        // An empty JSON object is enough to silence the warning. The file is written after the
        // first check, so the second one has to look at the folder again.
        std::ofstream(content.Path() / "google-services.json") << "{}";
        log->Clear();
        EXPECT_TRUE(module.Verify().Verified());
        EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());
    }
    module.InstallBindings();
    container.Complete();
    auto initializer = module.ModuleInitializer();
    initializer->InjectMembers(container);
    initializer->Prepare();
    // Exactly one record: neither the two checks nor the installation may log anything beyond
    // app_open.
    ASSERT_EQ(outbox->PendingRecords().size(), 1u);
    EXPECT_EQ(outbox->PendingRecords()[0].body["name"], "app_open");
    EXPECT_EQ(container.ResolveAll<IAnalyticsPlatform>().size(), 1u);
}
