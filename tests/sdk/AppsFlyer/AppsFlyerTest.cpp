/*
 * Checks how install conversion data reaches a listener: from a configured sample, from an HTTP
 * endpoint, or from what an earlier launch left in the folder. A Launch object bundles the outbox,
 * the listener and the SDK, and starts the SDK in its constructor. Results of a lookup arrive as
 * posted work, which the test runs itself through RunPosted, as a main loop would. Two Launch
 * objects used one after the other on one folder stand for two runs of the app.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <httplib.h>

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AppsFlyer/AppsFlyer.h"
#include "tests/support/TestSupport.h"

using namespace sdk::appsflyer;

namespace {

/// Remembers the conversion data it is given.
class Listener final : public IAppsFlyerConversionData {
public:
    void onConversionDataSuccess(const std::string& conversionData) override {
        // Parsed so that tests compare by key and not by text; malformed JSON throws here.
        delivered.push_back(nlohmann::json::parse(conversionData));
    }
    void onConversionDataFail(const std::string& error) override { failures.push_back(error); }
    void onAppOpenAttribution(const std::string&) override {}
    void onAppOpenAttributionFailure(const std::string&) override {}
    std::vector<nlohmann::json> delivered;
    std::vector<std::string> failures;
};

/// One launch of the SDK on a data folder; the lookup's result is posted to `posted`.
struct Launch {
    Launch(const std::filesystem::path& folder, const std::string& endpoint)
        : outbox(std::make_shared<sdk::analytics::Outbox>(sdk::analytics::OutboxSettings{.folder = folder})) {
        AppsFlyerStandInSettings settings;
        settings.folder = folder;
        settings.appId = "com.app";
        settings.sampleConversionData = R"({"af_status":"Non-organic","campaign":"sample"})";
        settings.conversionEndpoint = endpoint;
        // The lookup may post from another thread, so the queue is guarded. The function holds
        // `this`, so a Launch must stay at its address while the SDK can still post.
        settings.post = [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(work));
        };
        appsFlyer = std::make_unique<AppsFlyer>(outbox, std::move(settings));
        // The listener is handed over before the start because startSDK may deliver before it
        // returns.
        appsFlyer->initSDK("dev-key", "id1", &listener);
        appsFlyer->startSDK();
    }
    /// Runs what the lookup posted, waiting for it a while; false when nothing came.
    bool RunPosted() {
        // Up to 1000 tries with 10 ms between them, so about ten seconds before giving up.
        for (int i = 0; i < 1000; ++i) {
            std::vector<std::function<void()>> work;
            {
                std::lock_guard lock(mutex);
                // Takes the whole queue under the lock and runs it afterwards without the lock.
                // Work that posts again would otherwise block on the mutex its own thread holds.
                work.swap(posted);
            }
            if (!work.empty()) {
                for (auto& w : work) w();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::shared_ptr<sdk::analytics::Outbox> outbox;
    Listener listener;
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    // Declared last, so it is destroyed first, while the listener, the mutex and the queue it may
    // still use exist.
    std::unique_ptr<AppsFlyer> appsFlyer;
};

}  // namespace

TEST(AppsFlyer, TheFirstLaunchDeliversTheSampleAndLaterLaunchesTheSameAsNotFirst) {
    testing_support::TempDir data;
    {
        Launch first(data.Path(), "");
        ASSERT_EQ(first.listener.delivered.size(), 1u) << "no endpoint: delivered before startSDK returns";
        EXPECT_EQ(first.listener.delivered[0],
                  (nlohmann::json{
                      {"af_status", "Non-organic"}, {"campaign", "sample"}, {"is_first_launch", true}}));
    }
    // The first launch is gone by now, so what this one delivers comes without any help from its
    // objects.
    Launch second(data.Path(), "");
    ASSERT_EQ(second.listener.delivered.size(), 1u);
    EXPECT_EQ(second.listener.delivered[0]["campaign"], "sample");
    EXPECT_EQ(second.listener.delivered[0]["is_first_launch"], false);
}

TEST(AppsFlyer, TheFirstLaunchAsksTheConversionEndpointOffTheMainThread) {
    httplib::Server server;
    std::string deviceId, authentication;
    server.Get(R"(/install_data/v4\.0/com\.app)",
               [&](const httplib::Request& request, httplib::Response& response) {
                   // Written on a server thread. The test reads both strings after RunPosted, when
                   // the answer to this request has already come back.
                   deviceId = request.get_param_value("device_id");
                   authentication = request.get_header_value("authentication");
                   response.set_content(R"({"af_status":"Non-organic","campaign":"[a] [b] [c] [Puzzle] x"})",
                                        "application/json");
               });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(port);

    testing_support::TempDir data;
    {
        Launch first(data.Path(), endpoint);
        EXPECT_TRUE(first.listener.delivered.empty()) << "the answer comes through the posted work";
        ASSERT_TRUE(first.RunPosted());
        ASSERT_EQ(first.listener.delivered.size(), 1u);
        EXPECT_EQ(first.listener.delivered[0]["campaign"], "[a] [b] [c] [Puzzle] x");
        EXPECT_EQ(first.listener.delivered[0]["is_first_launch"], true);
        EXPECT_EQ(deviceId, first.outbox->InstallationId());
        EXPECT_EQ(authentication, "dev-key");
    }
    // Emptied so that a request from the second launch would show as a new value.
    deviceId.clear();
    Launch second(data.Path(), endpoint);
    // No RunPosted is needed here: with stored data, the delivery happens during the constructor.
    ASSERT_EQ(second.listener.delivered.size(), 1u);
    EXPECT_EQ(second.listener.delivered[0]["campaign"], "[a] [b] [c] [Puzzle] x");
    EXPECT_EQ(second.listener.delivered[0]["is_first_launch"], false);
    EXPECT_TRUE(deviceId.empty()) << "only the first launch asks";
    // The serving thread stays in its listen call until the server is stopped, so this has to
    // precede the join.
    server.stop();
    serving.join();
}

TEST(AppsFlyer, AnUnreachableConversionEndpointFallsBackToTheSample) {
    testing_support::TempDir data;
    Launch first(data.Path(), "http://127.0.0.1:1");
    // The failed lookup also answers through posted work. The sample then takes the place of the
    // answer and still counts as the first launch.
    ASSERT_TRUE(first.RunPosted());
    ASSERT_EQ(first.listener.delivered.size(), 1u);
    EXPECT_EQ(first.listener.delivered[0]["campaign"], "sample");
    EXPECT_EQ(first.listener.delivered[0]["is_first_launch"], true);
}
