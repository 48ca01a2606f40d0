/*
 * Runs the Firebase remote config wrapper and the ConfigFetcher above it against small local HTTP
 * servers. A test builds a service for a URL, wraps it in a fetcher that has packaged defaults,
 * starts the fetch and waits, then reads configs and log lines. Together the tests show that
 * served values replace defaults, and that after a timeout, a failed request or a missing service
 * the defaults remain and the fetcher still counts as loaded.
 */
#include <gtest/gtest.h>

#include "engine/async/Timers.h"
#include "framework/Configs/ConfigFetcher.h"
#include "framework/RemoteConfiguration.Firebase/FirebaseRemoteConfigWrapper.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/sdk/FirebaseRemoteConfig/LoopbackServer.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using namespace std::chrono_literals;
using engine::LogLevel;
using loopback::LoopbackServer;
using loopback::Serve;

namespace {

std::shared_ptr<sdk::firebase::FirebaseRemoteConfig> ServiceFor(const std::string& url) {
    sdk::firebase::RemoteConfigSettings settings;
    settings.endpoint = url;
    settings.connectTimeout = 30s;  // generous: a loaded machine must not turn an answer into a failure
    settings.readTimeout = 30s;
    return std::make_shared<sdk::firebase::FirebaseRemoteConfig>(settings);
}

// The wrapper gets a function that returns the service, not the service itself, so a test can also
// supply one that throws. The two defaults let a test tell a served value from a packaged one.
std::shared_ptr<ConfigFetcher> RemoteFetcherOver(
    std::shared_ptr<sdk::firebase::FirebaseRemoteConfig> service) {
    auto fetcher = std::make_shared<ConfigFetcher>(
        std::make_shared<FirebaseRemoteConfigWrapper>([service] { return service; }));
    fetcher->SetDefault({{"timer_config", "packaged"}, {"greeting", "packaged"}});
    return fetcher;
}

class FirebaseRemoteConfigWrapperTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
};

TEST_F(FirebaseRemoteConfigWrapperTest, ServedValuesReachTheFetcher) {
    // The key is served as Timer_Config and read back as timer_config, and the <NEWLINE> mark in
    // the raw text comes back as a carriage return and line feed. Greeting is not served and must
    // keep its default.
    LoopbackServer server(Serve(R"({"Timer_Config":"{<NEWLINE>\"a\":1}","level_2":"[2]","level_1":"[1]"})"));
    auto service = ServiceFor(server.Url());
    auto fetcher = RemoteFetcherOver(service);
    fetcher->StartFetching();
    fetcher->Wait();

    EXPECT_TRUE(fetcher->IsLoaded());
    EXPECT_EQ(fetcher->GetConfigOf("timer_config"), "{\r\n\"a\":1}");
    // The values of the keys starting with level_ are arrays, [2] and [1], and are merged into a
    // single one.
    EXPECT_EQ(fetcher->GetMultiConfigOf("level_"), "[2,1]") << "in the server's order";
    EXPECT_EQ(fetcher->GetConfigOf("greeting"), "packaged");
    EXPECT_TRUE(log->Has(LogLevel::Info, "FBRC FetchAsync called"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "FBRC ApplyFetched called"));
    EXPECT_TRUE(
        log->Has(LogLevel::Info, "<color=yellow>Keys from FBRC</color>: Timer_Config, level_2, level_1"));
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());

    // The fetch asks for an hour of cache expiration: a second one right after makes no request.
    auto again = RemoteFetcherOver(service);
    again->StartFetching();
    again->Wait();
    EXPECT_EQ(server.hits, 1);
    EXPECT_EQ(again->GetConfigOf("timer_config"), "{\r\n\"a\":1}");
}

TEST_F(FirebaseRemoteConfigWrapperTest, AServerThatNeverAnswersEndsInTheTimeout) {
    // Declared before the server that uses its handler, so it outlives the server when the test
    // ends.
    loopback::Gate gate;
    LoopbackServer server(gate.Handler());
    auto fetcher = RemoteFetcherOver(ServiceFor(server.Url()));
    fetcher->StartFetching();
    // Time moves only by AdvanceBy, so the five seconds cost no real waiting and the limit can be
    // checked to the millisecond: still pending at 4999, done at 5000.
    engine::Timers timers(engine::Timers::Mode::Manual);
    auto wait = fetcher->WaitFor(engine::Delay(5000, timers));

    timers.AdvanceBy(4999);
    EXPECT_FALSE(wait.IsCompleted());
    timers.AdvanceBy(1);
    ASSERT_TRUE(configs_test::Finishes(wait));
    EXPECT_TRUE(log->Has(LogLevel::Warning, "Configs fetching timeout reached."));
    EXPECT_EQ(fetcher->GetConfigOf("timer_config"), "packaged");

    // Lets the held request be answered after the timeout. Waiting for the fetch to end is what
    // makes the checks below meaningful: the late answer has arrived, is reported as timed out and
    // is not applied.
    gate.Release();
    fetcher->Wait();
    EXPECT_TRUE(log->Has(LogLevel::Error,
                         "Remote config loading error: canceled = False, faulted = False, timedOut = True"));
    EXPECT_FALSE(log->Contains("FBRC ApplyFetched called")) << "the late answer is not taken";
    EXPECT_EQ(fetcher->GetConfigOf("timer_config"), "packaged");
    EXPECT_TRUE(fetcher->IsLoaded());
}

TEST_F(FirebaseRemoteConfigWrapperTest, AFailedFetchLogsTheServicesIntegerCode) {
    LoopbackServer broken(Serve(R"({"error":"boom"})", 500));
    loopback::RefusingPort refusing;
    struct Case {
        std::string url;
        const char* codeLine;
    };
    // Three ways to fail, each with its own code: an HTTP 500 answer gives 4, a refused connection
    // 3 and an unsupported URL scheme 2.
    const Case cases[] = {
        {broken.Url(), "Firebase remote configs error code 4. See next error for exception details."},
        {refusing.Url(), "Firebase remote configs error code 3. See next error for exception details."},
        {"ftp://127.0.0.1/config",
         "Firebase remote configs error code 2. See next error for exception details."},
    };
    for (const auto& c : cases) {
        // Without this, an error left by the previous case could satisfy the search.
        log->Clear();
        auto fetcher = RemoteFetcherOver(ServiceFor(c.url));
        fetcher->StartFetching();
        fetcher->Wait();
        const auto records = log->Records();
        auto line = std::find_if(records.begin(), records.end(), [&](const engine::LogRecord& r) {
            return r.level == LogLevel::Error && r.text == c.codeLine;
        });
        ASSERT_NE(line, records.end()) << c.url;
        // Asserted before line + 1 is read, because the code line might be the last record.
        ASSERT_NE(line + 1, records.end());
        EXPECT_EQ((line + 1)->level, LogLevel::Exception) << "the service's error follows its code";
        EXPECT_NE((line + 1)->text.find("RemoteConfigError"), std::string::npos) << (line + 1)->text;
        EXPECT_EQ(fetcher->GetConfigOf("greeting"), "packaged") << c.url;
    }
}

TEST_F(FirebaseRemoteConfigWrapperTest, WithoutAnEndpointOneInformationLineSaysTheDefaultsAreUsed) {
    auto fetcher = RemoteFetcherOver(ServiceFor(""));
    fetcher->StartFetching();
    fetcher->Wait();
    EXPECT_EQ(fetcher->GetConfigOf("greeting"), "packaged");
    EXPECT_TRUE(fetcher->IsLoaded());
    // The streamed front() is evaluated only if the expectation fails, and then the list has an
    // entry.
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty()) << log->Texts(LogLevel::Error).front();
    EXPECT_TRUE(log->Texts(LogLevel::Exception).empty());
    const auto info = log->Texts(LogLevel::Info);
    // Counts the line instead of just looking for it, so a repeated message fails the test too.
    EXPECT_EQ(
        std::count(info.begin(), info.end(),
                   "Remote config: no endpoint is configured; running on the packaged and cached configs"),
        1);
}

TEST_F(FirebaseRemoteConfigWrapperTest, WithoutTheServiceTheFetcherKeepsItsDefaults) {
    // The return type is spelled out because the body only throws, and the lambda would otherwise
    // be deduced to return void.
    auto wrapper = std::make_shared<FirebaseRemoteConfigWrapper>(
        []() -> std::shared_ptr<sdk::firebase::FirebaseRemoteConfig> {
            throw sdk::firebase::RemoteConfigError(sdk::firebase::RemoteConfigErrorCode::NotInitialized,
                                                   "Firebase Remote Config is not initialized");
        });
    // The wrapper catches the provider's exception, logs its text and returns null, so callers of
    // RemoteConfig have to expect null.
    EXPECT_EQ(wrapper->RemoteConfig(), nullptr);
    EXPECT_TRUE(log->Contains("Firebase Remote Config is not initialized"));
    auto fetch = wrapper->FetchAsync();
    EXPECT_TRUE(fetch.IsCompleted() && !fetch.IsFaulted()) << "nothing to fetch from";

    auto fetcher = std::make_shared<ConfigFetcher>(wrapper);
    fetcher->SetDefault({{"greeting", "packaged"}});
    fetcher->StartFetching();
    // The fetch itself completes without a fault, but the later activation throws, and that
    // reaches the caller through Wait. Even so, the fetcher is marked loaded and the defaults stay
    // readable.
    EXPECT_THROW(fetcher->Wait(), std::logic_error)
        << "activation without the service fails the fetch-over step";
    EXPECT_TRUE(fetcher->IsLoaded());
    EXPECT_EQ(fetcher->GetConfigOf("greeting"), "packaged");
}

}  // namespace
