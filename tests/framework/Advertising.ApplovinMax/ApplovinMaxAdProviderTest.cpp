/*
 * Tests the mediation provider against a simulated SDK, together with the settings and the
 * simulated network behind it. The fixture's Start wires them up and advances the SDK once per
 * frame by unscaled time. From there a test either lets frames run, so loads and shows take their
 * simulated course, or raises an SDK event by hand to hit the provider at an exact moment.
 * Outcomes are read from the result of a show, the availability lists and the log. The last tests
 * use the settings and the SDK on their own, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "framework/Advertising.ApplovinMax/AppLovinMaxSettings.h"
#include "framework/Advertising.ApplovinMax/ApplovinMaxAdProvider.h"
#include "framework/Core/CoroutineProvider.h"
#include "sdk/ApplovinMax/MaxSdk.h"
#include "tests/support/TestSupport.h"

namespace {

using corvela::AdWatchResult;
using sdk::applovin::AdInfo;
using sdk::applovin::ErrorInfo;

// Complete settings, with a key and three unit ids. Tests that need a gap take a copy and clear
// single values.
corvela::AppLovinMaxSettings StandInSettings() {
    corvela::AppLovinMaxSettings s;
    s.SdkKey = "test-key";
    s.AndroidInterstitialAdUnitId = "int-unit";
    s.AndroidRewardedAdUnitId = "rew-unit";
    s.AndroidBannerAdUnitId = "ban-unit";
    return s;
}

// Short, fixed timings: initialisation takes 0.1 s and a load 0.5 s, so an advertisement is ready
// after about 0.6 s and a test that runs one second can count on it. The minimum and maximum
// latency are equal, which leaves no random part in the load time.
sdk::applovin::AdNetworkSettings QuickNetwork() {
    sdk::applovin::AdNetworkSettings n;
    n.Seed = 7;
    n.LoadLatencyMinSeconds = n.LoadLatencyMaxSeconds = 0.5;
    n.InitializationSeconds = 0.1;
    n.InterstitialSeconds = 2;
    n.InterstitialClosableAfterSeconds = 1;
    n.RewardedSeconds = 3;
    return n;
}

/// The provider over the stand-in SDK on a headless engine; the SDK advances with unscaled frame time and
/// runs its advertisements unseen (they end on their own).
class ApplovinMaxAdProviderTest : public ::testing::Test {
protected:
    // The handlers are attached before provider->Start, so no change of availability it causes is
    // missed. The frame hook reads the maxSdk member when it runs, so calling Start again within a
    // test makes it drive the new SDK. settings may be null, which the provider must treat like a
    // missing key.
    void Start(sdk::applovin::AdNetworkSettings network = QuickNetwork(),
               std::shared_ptr<corvela::AppLovinMaxSettings> settings =
                   std::make_shared<corvela::AppLovinMaxSettings>(StandInSettings())) {
        maxSdk = std::make_shared<sdk::applovin::MaxSdk>(network, nullptr);
        provider = std::make_shared<corvela::ApplovinMaxAdProvider>(maxSdk, routines, settings);
        advance = engineInstance.GetLoop().Add(engine::LoopPhase::Update, [this] {
            maxSdk->Advance(engineInstance.GetTime().UnscaledDeltaTime());
        });
        interstitialEvents =
            provider->InterstitialAdAvailabilityChanged([this](bool v) { interstitialSeen.push_back(v); });
        rewardedEvents =
            provider->RewardedAdAvailabilityChanged([this](bool v) { rewardedSeen.push_back(v); });
        provider->Start();
    }
    // Counts 60 frames to the second and adds one, so the run ends past the asked time rather than
    // just short of it: one second is 61 frames.
    void RunSeconds(double seconds) { runner.RunFrames(static_cast<int>(seconds * 60.0) + 1); }
    // The provider goes before the routines object because it was given that object's
    // CoroutineProvider.
    void TearDown() override {
        provider.reset();
        engine::Object::DestroyImmediate(*routinesObject);
    }
    /// The reload delays logged so far, in seconds.
    std::vector<int> ReloadDelays(const std::string& kind) {
        // The delays come back in the order they were logged. Searching with rfind from position 0
        // is a starts-with test, and stoi stops at the first character that is not a digit, so
        // text after the number does no harm.
        std::vector<int> delays;
        for (const auto& text : log->Texts(engine::LogLevel::Info)) {
            const std::string prefix = kind + " reload in ";
            if (text.rfind(prefix, 0) == 0) delays.push_back(std::stoi(text.substr(prefix.size())));
        }
        return delays;
    }

    // Declared first, so the capture outlives the engine and is still there while the engine is
    // torn down.
    testing_support::LogCapture log;
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    std::shared_ptr<engine::GameObject> routinesObject = engine::GameObject::Create("Routines");
    std::shared_ptr<corvela::CoroutineProvider> routines =
        engine::SharedFrom(routinesObject->AddComponent<corvela::CoroutineProvider>());
    std::shared_ptr<sdk::applovin::MaxSdk> maxSdk;
    std::shared_ptr<corvela::ApplovinMaxAdProvider> provider;
    // Declared after engineInstance and maxSdk, so it is destroyed before the loop it was added to
    // and before this reference to the SDK it drives.
    engine::Subscription advance;
    engine::Subscription interstitialEvents;
    engine::Subscription rewardedEvents;
    // Values in the order they were announced; an empty list means that nothing was announced at
    // all.
    std::vector<bool> interstitialSeen;
    std::vector<bool> rewardedSeen;
};

TEST(ApplovinMaxReloadDelayTest, DoublesFromTwoSecondsUpToTheCap) {
    // The delay is 2 to the power of the attempt, held at 32 from the fifth on. Attempt 40 checks
    // that the cap takes effect in time: 2 to the 40th does not fit in a 32-bit int.
    const std::vector<std::pair<int, int>> cases{{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 32}, {40, 32}};
    for (const auto& [attempt, seconds] : cases)
        EXPECT_EQ(corvela::ApplovinMaxAdProvider::ReloadDelay(attempt), seconds) << "attempt " << attempt;
}

TEST_F(ApplovinMaxAdProviderTest, LoadsBothKindsOnceTheSdkIsInitializedAndShowsAnInterstitialToItsEnd) {
    Start();
    EXPECT_FALSE(provider->HasInterstitialVideos());
    RunSeconds(1);
    EXPECT_TRUE(provider->HasInterstitialVideos());
    EXPECT_TRUE(provider->HasRewardedVideos());
    EXPECT_TRUE(log->Contains("Interstitial is loaded: {adUnitId: int-unit"));
    EXPECT_TRUE(log->Contains("Rewarded is loaded: {adUnitId: rew-unit"));
    EXPECT_FALSE(log->Contains("test-key")) << "the SDK key is never logged";

    auto shown = provider->ShowInterstitialAd("LevelCompleted");
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_FALSE(provider->HasInterstitialVideos()) << "the loaded one is on screen";
    // The interstitial runs for 2 s and ends by itself; nothing in the test closes it.
    RunSeconds(2.5);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed) << "an interstitial always ends closed";
    EXPECT_TRUE(
        log->Contains("Interstitial is dismissed: {adUnitId: int-unit, network: Simulated Network, "
                      "placement: LevelCompleted"));
    // A load takes 0.5 s, so the next one must have been started by the dismissal and not by a
    // later request from the game.
    RunSeconds(1);
    EXPECT_TRUE(provider->HasInterstitialVideos()) << "the next one was loaded after the dismissal";
}

TEST_F(ApplovinMaxAdProviderTest, FailedLoadsAreRetriedAfterGrowingDelaysOfUnscaledTime) {
    auto network = QuickNetwork();
    // A failure rate of 1 without latency leaves the back-off as the whole gap between two
    // failures.
    network.LoadFailureRate = 1.0;
    network.LoadLatencyMinSeconds = network.LoadLatencyMaxSeconds = 0.0;
    Start(network);
    engineInstance.GetTime().SetTimeScale(0.0f);  // the back-off must not stop with the game's clock
    // Listening begins after Start but still catches the first failure, because the SDK spends 0.1
    // s initialising before it loads.
    std::vector<double> failedAt;
    auto failures =
        maxSdk->Interstitial.OnAdLoadFailedEvent.Subscribe([&](const std::string&, const ErrorInfo&) {
            failedAt.push_back(engineInstance.GetTime().UnscaledTime());
        });
    // The first six delays plus one second for initialisation and frame rounding. Six reloads give
    // seven failures; the seventh logs one more delay of 32 that has not yet run out, hence seven
    // delays below but six gaps.
    RunSeconds(2 + 4 + 8 + 16 + 32 + 32 + 1);
    EXPECT_EQ(ReloadDelays("Interstitial"), (std::vector<int>{2, 4, 8, 16, 32, 32, 32}));
    // Asserted because the loop below reads up to failedAt[6].
    ASSERT_GE(failedAt.size(), 7u);
    const std::vector<double> gaps{2, 4, 8, 16, 32, 32};
    // A wait ends on a frame, not between two, so the gaps may be off by up to 0.05 s, three
    // frames at 60 a second.
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], gaps[i], 0.05) << "reload " << i;
    EXPECT_TRUE(
        log->Has(engine::LogLevel::Warning,
                 "Failed to load interstitial: int-unit. Error: {code: -1009, message: Network error}"));
    EXPECT_EQ(ReloadDelays("Rewarded").size(), ReloadDelays("Interstitial").size())
        << "rewarded backs off alike";
    // Nothing is loaded, so the answer must come within the call; no frame runs before it is
    // checked.
    auto shown = provider->ShowInterstitialAd("LevelCompleted");
    ASSERT_TRUE(shown.IsCompleted()) << "the game never waits for an advertisement that is not there";
    EXPECT_EQ(shown.Result(), AdWatchResult::NotAvailable);
}

TEST_F(ApplovinMaxAdProviderTest, ASuccessfulLoadStartsTheBackOffAgain) {
    Start();
    RunSeconds(1);
    const ErrorInfo noFill{204, "No fill"};
    // Raised by hand with no frames in between, so the failures count up without a reload getting
    // in the way.
    for (int i = 0; i < 3; ++i) maxSdk->Interstitial.OnAdLoadFailedEvent.Raise("int-unit", noFill);
    EXPECT_EQ(provider->AttemptLoadInterstitial(), 3);
    maxSdk->Interstitial.OnAdLoadedEvent.Raise("int-unit", AdInfo{"int-unit"});
    EXPECT_EQ(provider->AttemptLoadInterstitial(), 0);
    maxSdk->Interstitial.OnAdLoadFailedEvent.Raise("int-unit", noFill);
    // Three failures in a row log 2, 4 and 8. The load sets the counter to 0, so the next failure
    // is attempt 1 again and logs 2.
    EXPECT_EQ(ReloadDelays("Interstitial"), (std::vector<int>{2, 4, 8, 2}));
}

TEST_F(ApplovinMaxAdProviderTest, ARewardedShowIsWatchedOnlyWhenTheRewardComesBeforeItIsHidden) {
    Start();
    RunSeconds(1);
    auto watched = provider->ShowRewardedAd("Revive");
    RunSeconds(3.5);  // the stand-in grants the reward at the end, then hides the advertisement
    ASSERT_TRUE(watched.IsCompleted());
    EXPECT_EQ(watched.Result(), AdWatchResult::Watched);
    EXPECT_TRUE(log->Contains("Reward is received: "));
    EXPECT_TRUE(log->Contains("Rewarded is dismissed: "));

    // Time for the next rewarded advertisement to load after the first was dismissed.
    RunSeconds(1);
    ASSERT_TRUE(provider->HasRewardedVideos());
    auto closed = provider->ShowRewardedAd("Revive");
    // Earlier announcements are dropped, so the check below sees just those made by the end of
    // this show.
    rewardedSeen.clear();
    // Hidden with no reward before it, as when the player leaves early, so the answer is Closed.
    maxSdk->Rewarded.OnAdHiddenEvent.Raise("rew-unit", AdInfo{"rew-unit"});
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_EQ(closed.Result(), AdWatchResult::Closed);
    EXPECT_FALSE(rewardedSeen.empty()) << "the end of a show announces the availability";
}

TEST_F(ApplovinMaxAdProviderTest, ARewardedRequestWhileAnInterstitialIsPendingClosesTheInterstitial) {
    Start();
    RunSeconds(1);
    auto interstitial = provider->ShowInterstitialAd("LevelCompleted");
    // No frame passes after the first request, so the interstitial is still pending here. Its
    // caller has to be answered when the rewarded show takes over, or it would be left waiting.
    auto rewarded = provider->ShowRewardedAd("Revive");
    EXPECT_TRUE(log->Has(
        engine::LogLevel::Error,
        "ShowRewardedAd called, but currently shown ad is supposedly not over yet. Closing previous."));
    ASSERT_TRUE(interstitial.IsCompleted());
    EXPECT_EQ(interstitial.Result(), AdWatchResult::Closed);
    EXPECT_FALSE(rewarded.IsCompleted()) << "the rewarded show goes on";
    // The reward alone settles the answer; no hidden event is raised here.
    maxSdk->Rewarded.OnAdReceivedRewardEvent.Raise("rew-unit", {"coins", 1}, AdInfo{"rew-unit"});
    EXPECT_EQ(rewarded.Result(), AdWatchResult::Watched);
}

TEST_F(ApplovinMaxAdProviderTest, CallbacksEndAPendingShowAsTheirTableSays) {
    // raise fires one SDK event while an interstitial is pending, and result is the answer the
    // game must then get.
    struct Case {
        const char* what;
        std::function<void(sdk::applovin::MaxSdk&)> raise;
        AdWatchResult result;
    };
    // Of these three events just the load failure answers NotAvailable; a failed display counts as
    // Closed, like an ordinary end.
    const std::vector<Case> cases{
        {"interstitial load failed",
         [](auto& s) {
             s.Interstitial.OnAdLoadFailedEvent.Raise("int-unit", {204, "No fill"});
         },
         AdWatchResult::NotAvailable},
        {"interstitial display failed",
         [](auto& s) {
             s.Interstitial.OnAdDisplayFailedEvent.Raise("int-unit", {-5001, "x"}, AdInfo{"int-unit"});
         },
         AdWatchResult::Closed},
        {"interstitial hidden",
         [](auto& s) { s.Interstitial.OnAdHiddenEvent.Raise("int-unit", AdInfo{"int-unit"}); },
         AdWatchResult::Closed},
    };
    Start();
    for (const auto& c : cases) {
        // Longer than the largest back-off of 32 s plus a load, so the next interstitial is there
        // however the previous case ended. It also outlasts the 2 s simulated show that a
        // hand-raised event may have left running.
        RunSeconds(40);
        ASSERT_TRUE(provider->HasInterstitialVideos()) << c.what;
        auto shown = provider->ShowInterstitialAd("LevelCompleted");
        c.raise(*maxSdk);
        ASSERT_TRUE(shown.IsCompleted()) << c.what;
        EXPECT_EQ(shown.Result(), c.result) << c.what;
    }
    // A rewarded load failure leaves a pending show alone.
    RunSeconds(40);
    auto rewarded = provider->ShowRewardedAd("Revive");
    // The same event on the interstitial side ends the show in the table above, so the two kinds
    // must not share this handling.
    maxSdk->Rewarded.OnAdLoadFailedEvent.Raise("rew-unit", {204, "No fill"});
    EXPECT_FALSE(rewarded.IsCompleted());
}

TEST_F(ApplovinMaxAdProviderTest, WithoutAnSdkKeyThereAreNoAdvertisementsAndNoEvents) {
    auto settings = std::make_shared<corvela::AppLovinMaxSettings>(StandInSettings());
    settings->SdkKey.clear();
    // Two ways to have no key: settings with an empty one, and no settings at all. The second pass
    // calls Start again on the same engine without clearing the lists, so its final checks cover
    // both passes.
    for (auto given : {settings, std::shared_ptr<corvela::AppLovinMaxSettings>()}) {
        Start(QuickNetwork(), given);
        RunSeconds(2);
        EXPECT_FALSE(provider->HasInterstitialVideos());
        EXPECT_FALSE(provider->HasRewardedVideos());
        auto shown = provider->ShowRewardedAd("Revive");
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_EQ(shown.Result(), AdWatchResult::NotAvailable);
        EXPECT_TRUE(interstitialSeen.empty());
        EXPECT_TRUE(rewardedSeen.empty());
    }
}

TEST(AppLovinMaxSettingsTest, ValidationNamesEveryMissingValue) {
    testing_support::LogCapture log;
    // errors holds the expected messages in full and in order, so an extra error fails a case just
    // as a missing one does.
    struct Case {
        const char* what;
        std::function<void(corvela::AppLovinMaxSettings&)> change;
        bool valid;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases{
        {"complete", [](auto&) {}, true, {}},
        {"no sdk key",
         [](auto& s) { s.SdkKey.clear(); },
         false,
         {"AppLovin Max configuration parameters is missing. No sdk key is provided"}},
        {"dummy and empty ids",
         [](auto& s) {
             // The dummy id and an empty one count alike as missing. The rewarded id is left in
             // place, so it must not be named.
             s.AndroidInterstitialAdUnitId = corvela::AppLovinMaxSettings::DummyId;
             s.AndroidBannerAdUnitId.clear();
         },
         false,
         {"AppLovin Max interstitial ad unit id is missing. interstitial will not work properly",
          "AppLovin Max banner ad unit id is missing. banner will not work properly"}},
        {"defaults with a key",
         [](auto& s) { s = corvela::AppLovinMaxSettings{}, s.SdkKey = "k"; },
         false,
         {"AppLovin Max interstitial ad unit id is missing. interstitial will not work properly",
          "AppLovin Max reward ad unit id is missing. reward will not work properly",
          "AppLovin Max banner ad unit id is missing. banner will not work properly"}},
    };
    for (const auto& c : cases) {
        // The captured errors are compared as a whole, so those of the previous case have to go
        // first.
        log->Clear();
        auto settings = StandInSettings();
        c.change(settings);
        EXPECT_EQ(settings.Validate(), c.valid) << c.what;
        EXPECT_EQ(log->Texts(engine::LogLevel::Error), c.errors) << c.what;
    }
}

TEST(AdNetworkSettingsTest, ReadsTheDocumentedFileAndRefusesValuesOutOfRange) {
    // The unknown _comment key must not make the file fail, and a key that is left out keeps its
    // default.
    const auto packaged = sdk::applovin::AdNetworkSettings::Parse(
        R"({"Seed": 3, "FillRate": 0.5, "_comment": "ignored", "InterstitialSeconds": 6})");
    EXPECT_EQ(packaged.Seed, 3u);
    EXPECT_DOUBLE_EQ(packaged.FillRate, 0.5);
    EXPECT_DOUBLE_EQ(packaged.InterstitialSeconds, 6.0);
    EXPECT_DOUBLE_EQ(packaged.RewardedSeconds, 10.0) << "left out: the default";
    // Covers a wrong top-level type, a rate above 1, a minimum above its maximum, a negative seed,
    // text where a number belongs and input that is not JSON. They share one exception type, so a
    // caller has a single thing to catch.
    for (const char* bad :
         {"[]", "{\"FillRate\": 2}", "{\"LoadLatencyMinSeconds\": 3, \"LoadLatencyMaxSeconds\": 1}",
          "{\"Seed\": -1}", "{\"FillRate\": \"all\"}", "not json"})
        EXPECT_THROW(sdk::applovin::AdNetworkSettings::Parse(bad), std::invalid_argument) << bad;
}

TEST(MaxSdkStandInTest, TheSameSeedGivesTheSameFills) {
    auto network = QuickNetwork();
    network.FillRate = 0.5;
    // Plays one run on a new SDK built from the same settings and writes its outcomes as letters,
    // L for loaded and F for failed, so that two runs can be compared as strings.
    auto run = [&] {
        sdk::applovin::MaxSdk stand(network, nullptr);
        std::string outcomes;
        auto loaded = stand.Interstitial.OnAdLoadedEvent.Subscribe(
            [&](const std::string&, const AdInfo&) { outcomes += 'L'; });
        auto failed =
            stand.Interstitial.OnAdLoadFailedEvent.Subscribe([&](const std::string& unit, const ErrorInfo&) {
                // A failure asks again from inside its own callback, so the SDK has to accept a
                // load request while it is raising the event.
                outcomes += 'F', stand.LoadInterstitial(unit);
            });
        stand.SetSdkKey("k");
        stand.InitializeSdk();
        // Gets the 0.1 s of initialisation over before the loop asks for its first load.
        stand.Advance(1);
        for (int i = 0; i < 20; ++i) {
            // A ready interstitial is shown to its end first, which makes room for a new load; 3 s
            // is more than the 2 s it runs.
            if (stand.IsInterstitialReady("u")) {
                stand.ShowInterstitial("u", "p");
                stand.Advance(3);  // runs unseen and hides itself
            }
            stand.LoadInterstitial("u");
            stand.Advance(1);
        }
        return outcomes;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Equal runs would also come from a network that gives one answer throughout, so both letters
    // have to turn up.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

}  // namespace
