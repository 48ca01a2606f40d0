/*
 * Installs the Facebook analytics module in a container and watches what reaches the outbox and
 * the signal bus before and after the SDK finishes initializing. The SDK hands its initialization
 * work to a callback that merely stores it, so a test decides when that work runs. Until then
 * events are dropped, and the user id signal follows only after it. The settings check is tried
 * separately on a second, uninitialized module.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "framework/Analytics.Facebook/AnalyticsFacebookPlatformInstaller.h"
#include "framework/Analytics.Facebook/FacebookIdReceived.h"
#include "framework/Analytics.Facebook/FacebookPlatform.h"
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "tests/support/TestSupport.h"

using namespace corvela;

namespace {

/// The module installed over a Facebook SDK whose initialization completes only when the test says so.
struct FacebookModule {
    testing_support::TempDir data;
    std::shared_ptr<sdk::analytics::Outbox> outbox =
        std::make_shared<sdk::analytics::Outbox>(sdk::analytics::OutboxSettings{.folder = data.Path()});
    // Work the SDK has posted but that has not run yet; an empty list after construction means no
    // initialization was requested.
    std::vector<std::function<void()>> posted;
    engine::di::Container container;
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::vector<std::string> ids;
    AnalyticsFacebookPlatformInstaller module;

    explicit FacebookModule(std::string appId, std::optional<std::string> user = std::nullopt) {
        sdk::facebook::FacebookStandInSettings settings;
        settings.appId = std::move(appId);
        settings.loggedInUserId = std::move(user);
        // This callback and the subscription below capture this, so the fixture has to stay at one
        // address and must not be copied or moved.
        settings.post = [this](std::function<void()> work) { posted.push_back(std::move(work)); };
        container.BindInstance(std::make_shared<sdk::facebook::Facebook>(outbox, std::move(settings)));
        container.BindInstance(outbox);
        container.BindInstance(bus);
        module.InjectMembers(container);
        module.InstallBindings();
        container.Complete();
        // Subscribed before Prepare, so that a signal sent at any point of the start would be
        // recorded.
        bus->Subscribe<FacebookIdReceived>([this](const FacebookIdReceived& s) { ids.push_back(s.userId); });
        auto initializer = module.ModuleInitializer();
        initializer->InjectMembers(container);
        initializer->Prepare();
    }
    void CompleteInitialization() {
        for (auto& work : posted) work();
        posted.clear();
    }
    // A record without "_eventName" gives an empty name instead of being skipped, so unexpected
    // records still make the comparison fail.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& r : outbox->PendingRecords()) names.push_back(r.body.value("_eventName", ""));
        return names;
    }
};

}  // namespace

// "Early" is lost for good rather than queued: after initialization the outbox holds just the
// activation event and "Late".
TEST(FacebookPlatform, EventsBeforeTheSdkHasInitializedAreDropped) {
    FacebookModule facebook("123", "user-7");
    auto platform = facebook.container.Resolve<IAnalyticsPlatform>();
    EXPECT_EQ(platform->Tags(), (std::vector<std::string>{"Facebook", "fb"}));
    platform->TrackGameEvent("Early", {{"level", std::int32_t{1}}});
    EXPECT_TRUE(facebook.Events().empty());
    EXPECT_TRUE(facebook.ids.empty());

    facebook.CompleteInitialization();
    platform->TrackGameEvent("Late", {{"level", std::int32_t{2}}, {"placement", std::string("x")}});
    EXPECT_EQ(facebook.Events(), (std::vector<std::string>{"fb_mobile_activate_app", "Late"}));
    // Index 1 is "Late", behind the activation event. The level stays a JSON number, 2 and not
    // "2".
    EXPECT_EQ(facebook.outbox->PendingRecords()[1].body["params"].dump(), R"({"level":2,"placement":"x"})");
    EXPECT_EQ(facebook.ids, std::vector<std::string>{"user-7"}) << "the token's user id once initialized";
}

TEST(FacebookPlatform, WithoutAnAppIdNothingStartsAndTheCheckWarns) {
    FacebookModule facebook("");
    EXPECT_TRUE(facebook.posted.empty()) << "no initialization without an app id";

    // The check reads its app id from FacebookSettings.json through Resources, not from the SDK
    // settings used above, so it gets its own container and an empty content folder.
    testing_support::TempDir content;
    engine::di::Container container;
    container.BindInstance(std::make_shared<engine::Resources>(content.Path()));
    AnalyticsFacebookPlatformInstaller module;
    module.InjectMembers(container);
    testing_support::LogCapture log;
    EXPECT_TRUE(module.Verify().Verified());
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Facebook app id is missing. Facebook will not work properly"});
    std::ofstream(content.Path() / "FacebookSettings.json") << R"({"AppId": "123"})";
    // Without clearing, the earlier warning would still be in the capture. The same module is
    // verified again and finds the new file, so the settings must not be remembered from the first
    // call.
    log->Clear();
    module.Verify();
    EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());
}
