/*
 * Checks a remote configuration client against small local HTTP servers. The path under test has
 * two steps: Fetch downloads a set of values, and Activate makes that set readable. The tests
 * cover caching by age, the error code of each kind of failure, the several timeouts, cancelling,
 * endpoint checks, the default instance and use from several threads. Failures are read through
 * FetchError, which turns the thrown error into its code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "sdk/FirebaseRemoteConfig/FirebaseRemoteConfig.h"
#include "tests/sdk/FirebaseRemoteConfig/LoopbackServer.h"

using namespace sdk::firebase;
using namespace std::chrono_literals;
using loopback::LoopbackServer;
using loopback::RefusingPort;
using loopback::Serve;

namespace {

RemoteConfigSettings SettingsFor(const std::string& url) {
    RemoteConfigSettings settings;
    settings.endpoint = url;
    settings.connectTimeout = 30s;  // generous: a loaded CI machine must not turn success into a timeout
    settings.readTimeout = 30s;
    return settings;
}

RemoteConfigErrorCode FetchError(FirebaseRemoteConfig& config) {
    try {
        // A zero expiration makes the client ask the server even when it holds a fresh set.
        config.Fetch(0s);
    } catch (const RemoteConfigError& error) {
        EXPECT_EQ(error.ErrorCode(), static_cast<int>(error.Code()));
        return error.Code();
    }
    ADD_FAILURE() << "the fetch succeeded";
    // Reached only when nothing was thrown. No caller here expects this code, so the caller's
    // comparison fails as well.
    return RemoteConfigErrorCode::NotInitialized;
}

}  // namespace

TEST(FirebaseRemoteConfig, FetchedValuesBecomeReadableOnActivation) {
    LoopbackServer server(
        Serve(R"({"level_b":"[1]","alpha":"x<NEWLINE>y","level_a":"[2]","obj":{"a":1},"n":5})"));
    FirebaseRemoteConfig config(SettingsFor(server.Url()));
    EXPECT_FALSE(config.Activate()) << "nothing fetched yet";
    config.Fetch(0s);
    EXPECT_TRUE(config.GetKeysByPrefix("").empty()) << "fetched, not yet active";
    EXPECT_TRUE(config.Activate());
    EXPECT_FALSE(config.Activate()) << "already active";
    // The keys were sent out of alphabetical order, so this shows that the order of the response
    // is kept, also when filtering by prefix.
    EXPECT_EQ(config.GetKeysByPrefix(""),
              (std::vector<std::string>{"level_b", "alpha", "level_a", "obj", "n"}));
    EXPECT_EQ(config.GetKeysByPrefix("level_"), (std::vector<std::string>{"level_b", "level_a"}));
    EXPECT_EQ(config.GetValue("alpha").StringValue, "x<NEWLINE>y") << "the service hands texts out unchanged";
    EXPECT_EQ(config.GetValue("alpha").Source, ValueSource::Remote);
    // A value that is not a string is handed out as its JSON text.
    EXPECT_EQ(config.GetValue("obj").StringValue, R"({"a":1})");
    EXPECT_EQ(config.GetValue("n").StringValue, "5");
    // An unknown key does not throw: it gives an empty text, and the source tells it apart from a
    // value that was sent empty.
    EXPECT_EQ(config.GetValue("missing").StringValue, "");
    EXPECT_EQ(config.GetValue("missing").Source, ValueSource::Static);
}

TEST(FirebaseRemoteConfig, ASecondFetchWithinTheExpirationServesTheCachedSet) {
    LoopbackServer server(Serve(R"({"k":"1"})"));
    auto now = std::chrono::steady_clock::time_point{} + 1000h;
    auto settings = SettingsFor(server.Url());
    // The client reads `now` by reference, so the test moves time by changing the variable and
    // needs no waiting.
    settings.clock = [&now] { return now; };
    FirebaseRemoteConfig config(settings);

    config.Fetch(1h);
    EXPECT_TRUE(config.Activate());
    now += 59min;
    config.Fetch(1h);
    EXPECT_EQ(server.hits, 1);
    EXPECT_EQ(config.RequestCount(), 1u);
    EXPECT_FALSE(config.Activate()) << "the cached set is the one already activated";

    // 59 and 2 minutes make 61, just past the hour allowed.
    now += 2min;
    config.Fetch(1h);
    EXPECT_EQ(server.hits, 2) << "expired";
    config.Fetch(0s);
    EXPECT_EQ(server.hits, 3) << "a zero expiration always asks";
}

TEST(FirebaseRemoteConfig, FailuresCarryAnErrorCodeAndKeepTheSets) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        RemoteConfigErrorCode code;
    };
    const Case cases[] = {
        {"server error", R"({"error":"boom"})", 500, RemoteConfigErrorCode::ServerError},
        {"not found", "", 404, RemoteConfigErrorCode::ServerError},
        {"not JSON", "<html>", 200, RemoteConfigErrorCode::InvalidResponse},
        {"not an object", R"(["k"])", 200, RemoteConfigErrorCode::InvalidResponse},
        {"nested 100,000 deep", "{\"k\":" + std::string(100000, '[') + std::string(100000, ']') + "}", 200,
         RemoteConfigErrorCode::InvalidResponse},
        {"larger than the limit", R"({"k":")" + std::string(2048, 'x') + R"("})", 200,
         RemoteConfigErrorCode::InvalidResponse},
    };
    for (const auto& c : cases) {
        // Atomic because the handler reads it on a server thread while the test switches it.
        std::atomic<bool> broken{false};
        LoopbackServer server([&](const httplib::Request& request, httplib::Response& response) {
            if (broken)
                Serve(c.body, c.status)(request, response);
            else
                Serve(R"({"k":"good"})")(request, response);
        });
        auto settings = SettingsFor(server.Url());
        settings.maxBodyBytes = 1024;
        FirebaseRemoteConfig config(settings);
        // Puts a good set in place first, so that the failure has something it could damage.
        config.Fetch(0s);
        config.Activate();
        broken = true;
        EXPECT_EQ(FetchError(config), c.code) << c.name;
        EXPECT_FALSE(config.Activate()) << c.name << ": a failed fetch leaves nothing new to activate";
        EXPECT_EQ(config.GetValue("k").StringValue, "good") << c.name;
        // The good fetch was hit 1 and the failed one hit 2. This call finds the good set still
        // younger than an hour, so it neither asks nor throws, although the server is still
        // answering badly.
        config.Fetch(1h);
        EXPECT_EQ(server.hits, 2) << c.name << ": a failed fetch does not start a new expiration period";
    }
}

TEST(FirebaseRemoteConfig, AnUnreachableServerFailsWithANetworkError) {
    RefusingPort port;
    FirebaseRemoteConfig config(SettingsFor("http://127.0.0.1:" + std::to_string(port.port) + "/config"));
    EXPECT_EQ(FetchError(config), RemoteConfigErrorCode::Network);
}

TEST(FirebaseRemoteConfig, ATricklingServerFailsAtTheTotalDeadlineAndACancelEndsAFetchAtOnce) {
    // Sends the opening six characters and then one "x" every 50 ms. No single wait comes near the
    // 30 s read timeout, so only a limit on the whole request can end it; 300 ms pass after about
    // six pieces.
    LoopbackServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
            std::this_thread::sleep_for(50ms);  // well inside the read timeout, every time
            // Ends the stream at some point even if the client never hangs up.
            if (offset > 100000) return false;
            sink.write(offset == 0 ? "{\"k\":\"" : "x", offset == 0 ? 6 : 1);
            return true;
        });
    });
    auto settings = SettingsFor(server.Url());
    settings.totalTimeout = 300ms;
    FirebaseRemoteConfig trickled(settings);
    EXPECT_EQ(FetchError(trickled), RemoteConfigErrorCode::Network);

    // Now far longer than the test should take, so the cancel has to be what ends the fetch.
    settings.totalTimeout = 60s;
    FirebaseRemoteConfig cancelled(settings);
    std::thread fetch([&] { EXPECT_EQ(FetchError(cancelled), RemoteConfigErrorCode::Network); });
    // Leaves the other thread time to get into its fetch before the cancel.
    std::this_thread::sleep_for(200ms);
    cancelled.CancelFetches();
    fetch.join();
    // Cancelling lasts: the same object refuses the next fetch as well, so cancel only when no
    // more are wanted.
    EXPECT_EQ(FetchError(cancelled), RemoteConfigErrorCode::Network) << "later fetches fail at once";
}

TEST(FirebaseRemoteConfig, ASilentServerFailsAfterTheReadTimeout) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    LoopbackServer server([&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        // Waiting gives up the mutex, so the test can take it to set the flag. The 60 s are a
        // limit in case the release never comes.
        released.wait_for(lock, 60s, [&] { return release; });
        response.set_content("{}", "application/json");
    });
    auto settings = SettingsFor(server.Url());
    settings.readTimeout = 200ms;
    FirebaseRemoteConfig config(settings);
    EXPECT_EQ(FetchError(config), RemoteConfigErrorCode::Network);
    {
        // Lets the handler finish so that the server can shut down without waiting out the 60 s.
        // The server is declared after the mutex and the condition variable, so it is destroyed
        // before them.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
}

TEST(FirebaseRemoteConfig, RejectsEndpointsThatAreNotHttpsOrLoopbackHttp) {
    // The last entry is a host name that merely begins with the loopback address; comparing just
    // the start of the host would let it through.
    for (const char* url :
         {"ftp://127.0.0.1/x", "127.0.0.1:80/config", "http://", "http://example.com/config",
          "http://10.0.0.1:8080/config", "http://127.0.0.1.example.com/config"}) {
        // Construction accepts a bad address; the error comes from Fetch.
        FirebaseRemoteConfig config(SettingsFor(url));
        EXPECT_EQ(FetchError(config), RemoteConfigErrorCode::InvalidEndpoint) << url;
    }
    FirebaseRemoteConfig none(SettingsFor(""));
    EXPECT_EQ(FetchError(none), RemoteConfigErrorCode::NoEndpoint);
}

TEST(FirebaseRemoteConfig, TheDefaultInstanceExistsOnlyOnceInitialized) {
    // The default instance belongs to the whole process, so this check works only before anything
    // has initialized it.
    try {
        FirebaseRemoteConfig::DefaultInstance();
        ADD_FAILURE() << "expected NotInitialized";
    } catch (const RemoteConfigError& error) {
        EXPECT_EQ(error.Code(), RemoteConfigErrorCode::NotInitialized);
    }
    // No server is needed, as the test does not fetch through this instance.
    FirebaseRemoteConfig::InitializeDefault(SettingsFor("http://127.0.0.1:1/config"));
    auto first = FirebaseRemoteConfig::DefaultInstance();
    EXPECT_EQ(FirebaseRemoteConfig::DefaultInstance(), first);
}

TEST(FirebaseRemoteConfig, ConcurrentCallsAreSafe) {
    LoopbackServer server(Serve(R"({"a":"1","b":"2"})"));
    FirebaseRemoteConfig config(SettingsFor(server.Url()));
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                config.Fetch(0s);
                // The result is ignored because another thread may already have activated the
                // newest set.
                config.Activate();
                for (const auto& key : config.GetKeysByPrefix(""))
                    EXPECT_FALSE(config.GetValue(key).StringValue.empty());
            }
        });
    for (auto& thread : threads) thread.join();
    // 4 threads with 5 fetches each. The count is exact, so a zero expiration must lead to one
    // request per call even when calls overlap.
    EXPECT_EQ(server.hits, 20);
}
