/*
 * Checks when ads may be shown, what a show does to sound, signals and history, and how the ad
 * services are bound. The fixture wires a real advertiser, capping and history to a hand-moved
 * clock, a scripted provider and a mute recorder, so a test changes the config, a flag or the
 * clock and reads the answer at once. A show goes from the advertiser to the provider, waits there
 * for Finish() or Fail(), and then enters the history that the capping reads. The remaining tests
 * build the ad disabler, the installer or the engine clock on their own, without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "framework/Advertising/AdCapping.h"
#include "framework/Advertising/AdDisabler.h"
#include "framework/Advertising/AdsInfoProvider.h"
#include "framework/Advertising/Advertiser.h"
#include "framework/Advertising/AdvertisingInstaller.h"
#include "framework/Advertising/AdvertisingSignals.h"
#include "framework/Advertising/EngineClockTimeProvider.h"
#include "framework/Core/CoroutineProvider.h"
#include "tests/framework/Advertising/AdTestDoubles.h"
#include "tests/support/TestSupport.h"

namespace {

using corvela::AdWatchResult;
using corvela::PlacementsCappingSetup;

// Tests flip this switch after the advertiser has been built, so they rely on it being asked again
// later rather than read once.
class FixedAdDisabler final : public corvela::IAdDisabler {
public:
    bool ShouldDisableAds() const override { return disabled; }
    bool disabled = false;
};

class AdvertiserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The signals are declared before anything subscribes to them or fires them. A further
        // signal type shows up in `signals` only if it also gets a recorder below.
        bus->DeclareSignal<corvela::InterstitialAdRequested>();
        bus->DeclareSignal<corvela::InterstitialAdStarted>();
        bus->DeclareSignal<corvela::InterstitialAdWatched>();
        bus->DeclareSignal<corvela::RewardedAdRequested>();
        bus->DeclareSignal<corvela::RewardedAdStarted>();
        bus->DeclareSignal<corvela::RewardedAdWatched>();
        // Signals are turned into text such as "InterstitialAdRequested LevelCompleted available",
        // so a whole sequence can be compared with one vector of strings.
        Record<corvela::InterstitialAdRequested>([](const auto& s) {
            return "InterstitialAdRequested " + s.placement + (s.isAdAvailable ? " available" : " none");
        });
        Record<corvela::InterstitialAdStarted>(
            [](const auto& s) { return "InterstitialAdStarted " + s.placement; });
        Record<corvela::InterstitialAdWatched>([](const auto& s) {
            return "InterstitialAdWatched " + s.placement + " " + std::string(corvela::ToString(s.result));
        });
        Record<corvela::RewardedAdRequested>([](const auto& s) {
            return "RewardedAdRequested " + s.placement + (s.isAdAvailable ? " available" : " none");
        });
        Record<corvela::RewardedAdStarted>([](const auto& s) { return "RewardedAdStarted " + s.placement; });
        Record<corvela::RewardedAdWatched>([](const auto& s) {
            return "RewardedAdWatched " + s.placement + " " + std::string(corvela::ToString(s.result));
        });

        // The routine provider is a component and needs a live game object; the fixture keeps that
        // object so that TearDown can destroy it.
        routinesObject = engine::GameObject::Create("Routines");
        auto routines = engine::SharedFrom(routinesObject->AddComponent<corvela::CoroutineProvider>());
        // These are the same instances the fixture holds, so a test can change or inspect the very
        // objects the advertiser works with.
        container.Bind<corvela::IAdDisabler>().FromInstance(disabler);
        container.Bind<corvela::IAdProvider>().FromInstance(provider);
        container.Bind<corvela::IAdsInfoProvider>().FromInstance(history);
        container.BindInstance(routines);
        container.Bind<corvela::ISounds>().FromInstance(sounds);
        container.BindInstance(config);
        container.Bind<corvela::IAdCapping>().FromInstance(capping);
        container.BindInstance(bus);
        container.BindInterfacesTo<corvela::Advertiser>().AsSingle();
        container.Complete();
        // Resolving comes last because the advertiser is built from the bindings above. By the end
        // of SetUp the provider has been started once, which a later test checks.
        advertiser = container.Resolve<corvela::IAdvertiser>();
    }
    // TearDown runs before the fixture's members are destroyed, so the engine still exists when
    // the object goes.
    void TearDown() override { engine::Object::DestroyImmediate(*routinesObject); }

    // The caller names the signal type and the callable's type is deduced, which lets one generic
    // lambda style serve every signal. All types append to the same list, so it shows the order in
    // which they fired.
    template <class S, class F>
    void Record(F describe) {
        bus->Subscribe<S>([this, describe](const S& s) { signals.push_back(describe(s)); });
    }
    /// An interstitial of `placement` shown now and answered with `result` by the provider.
    AdWatchResult ShowInterstitial(const std::string& placement,
                                   AdWatchResult result = AdWatchResult::Closed) {
        // The advertiser may answer without asking the provider, as it does for interstitials when
        // ads are disabled. Nothing is pending then, and Finish() would dereference an empty
        // optional, hence the check.
        auto shown = advertiser->ShowInterstitialAd(placement);
        if (provider->pending) provider->Finish(result);
        return shown.Result();
    }
    AdWatchResult ShowRewarded(const std::string& placement, AdWatchResult result) {
        auto shown = advertiser->ShowRewardedAd(placement);
        if (provider->pending) provider->Finish(result);
        return shown.Result();
    }

    // Declared first, so it exists before the engine and outlives it and the other members.
    testing_support::LogCapture log;
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    std::shared_ptr<engine::GameObject> routinesObject;
    std::shared_ptr<ads_test::ManualClock> clock = std::make_shared<ads_test::ManualClock>();
    std::shared_ptr<ads_test::ScriptedAdProvider> provider = std::make_shared<ads_test::ScriptedAdProvider>();
    std::shared_ptr<ads_test::MuteRecordingSounds> sounds = std::make_shared<ads_test::MuteRecordingSounds>();
    std::shared_ptr<FixedAdDisabler> disabler = std::make_shared<FixedAdDisabler>();
    std::shared_ptr<corvela::InterstitialConfig> config = std::make_shared<corvela::InterstitialConfig>();
    // Members are built in declaration order: the history needs `clock`, and the capping needs
    // `history` and `config`, so those must stay declared above their users. Sharing one history
    // is what makes a finished show count for the capping.
    std::shared_ptr<corvela::AdsInfoProvider> history = std::make_shared<corvela::AdsInfoProvider>(clock);
    std::shared_ptr<corvela::AdCapping> capping = std::make_shared<corvela::AdCapping>(history, config);
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    engine::di::Container container;
    std::shared_ptr<corvela::IAdvertiser> advertiser;
    std::vector<std::string> signals;
};

// The configured level is inclusive: with 3 set, level 2 is refused and level 3 is allowed.
// Nothing has been shown yet, so capping plays no part. The last check repeats level 3 with no
// interstitial available, so the level alone is not enough.
TEST_F(AdvertiserTest, InterstitialsStartAtTheConfiguredLevel) {
    config->General.LevelToShowAd = 3;
    for (const auto& [level, allowed] :
         std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}, {4, true}})
        EXPECT_EQ(advertiser->HasInterstitialAndNotCapped("LevelCompleted", level), allowed)
            << "level " << level;
    provider->interstitial = false;
    EXPECT_FALSE(advertiser->HasInterstitialAndNotCapped("LevelCompleted", 3)) << "nothing loaded";
}

// The shows use "Other" or "Revive" while the question is about "LevelCompleted", which proves
// that the global capping works across placements and kinds. Even a show that ends as not
// available starts the waiting time.
TEST_F(AdvertiserTest, TheGlobalCappingCountsEveryFinishedShowOfEitherKind) {
    config->General.GlobalTimeCapping = 30;
    struct Case {
        const char* what;
        bool rewarded;
        AdWatchResult result;
    };
    const std::vector<Case> cases{{"an interstitial watched", false, AdWatchResult::Watched},
                                  {"an interstitial closed", false, AdWatchResult::Closed},
                                  {"an interstitial not available", false, AdWatchResult::NotAvailable},
                                  {"a rewarded one watched", true, AdWatchResult::Watched},
                                  {"a rewarded one closed", true, AdWatchResult::Closed}};
    for (const auto& c : cases) {
        // An hour clears the 30 second capping left by the previous case, so each round starts
        // open.
        clock->Advance(3600);
        EXPECT_TRUE(advertiser->HasInterstitialAndNotCapped("LevelCompleted")) << c.what;
        if (c.rewarded)
            ShowRewarded("Revive", c.result);
        else
            ShowInterstitial("Other", c.result);
        // The limit itself is already open: 29 s is less than 30 and stays capped, and one more
        // second makes 30, which is allowed.
        clock->Advance(29);
        EXPECT_FALSE(advertiser->HasInterstitialAndNotCapped("LevelCompleted")) << "29 s after " << c.what;
        clock->Advance(1);
        EXPECT_TRUE(advertiser->HasInterstitialAndNotCapped("LevelCompleted")) << "30 s after " << c.what;
    }
}

TEST_F(AdvertiserTest, AGroupCappingCoversEveryPlacementOfTheGroupAndOnlyThem) {
    config->General.GlobalTimeCapping = 0;
    config->General.SpecificCappings = {PlacementsCappingSetup{{"LevelCompleted", "LevelFailed"}, 60}};
    ShowInterstitial("LevelCompleted");
    // "LevelCompleted" was the one shown, yet "LevelFailed" is held back, because they share a
    // group and 45 s is less than 60. "Revive" is in no group and falls to the global time, which
    // is 0 here. Another 15 s makes exactly 60 and opens the group.
    clock->Advance(45);
    EXPECT_FALSE(advertiser->HasInterstitialAndNotCapped("LevelFailed"));
    EXPECT_TRUE(advertiser->HasInterstitialAndNotCapped("Revive")) << "outside every group: judged globally";
    clock->Advance(15);
    EXPECT_TRUE(advertiser->HasInterstitialAndNotCapped("LevelFailed")) << "exactly the capping time";

    config->General.GlobalTimeCapping = 30;
    ShowInterstitial("LevelFailed");
    // "Revive" has no group of its own, but the "LevelFailed" show is 29 s old and the global
    // capping is now 30.
    clock->Advance(29);
    EXPECT_FALSE(advertiser->HasInterstitialAndNotCapped("Revive")) << "the global capping still holds";
    // Any rule naming the placement may cap it, whatever rules come before it.
    config->General.SpecificCappings = {PlacementsCappingSetup{{"LevelFailed"}, 10},
                                        PlacementsCappingSetup{{"LevelFailed", "Revive"}, 100}};
    config->General.GlobalTimeCapping = 0;
    // The last "LevelFailed" show is now 29 + 20 = 49 s old. The first rule's 10 s have passed but
    // the second rule's 100 s have not, so stopping at the first matching rule would give the
    // wrong answer. "LevelCompleted" is in neither new rule and the global time is 0, so it is
    // free.
    clock->Advance(20);
    EXPECT_TRUE(capping->IsCapped("LevelFailed"));
    EXPECT_FALSE(capping->IsCapped("LevelCompleted"));
}

TEST_F(AdvertiserTest, TheHistoryKeepsThe32NewestShowsNewestFirst) {
    config->General.SpecificCappings = {PlacementsCappingSetup{{"Old"}, 120}};
    ShowInterstitial("Old");
    clock->Advance(1);
    // One "Old" and 31 "New" shows fill the history to exactly 32. "Old" is one second old, well
    // under its 120 s, so its entry must still be found at the far end.
    for (int i = 0; i < 31; ++i) ShowInterstitial("New");
    EXPECT_EQ(history->Count(), 32u);
    EXPECT_TRUE(capping->IsCapped("Old")) << "the oldest of 32 entries still counts";
    // The 33rd show pushes out "Old" while the count stays at 32. Index 0 is the newest entry. A
    // placement without an entry reports NeverWatched(), and its capping no longer applies
    // although its 120 s are not over.
    ShowInterstitial("Newest", AdWatchResult::Watched);
    EXPECT_EQ(history->Count(), 32u);
    EXPECT_EQ(history->At(0).Placement, "Newest");
    EXPECT_EQ(history->At(0).WatchResult, AdWatchResult::Watched);
    EXPECT_EQ(history->TimeSinceLastAdWatched("Old"), corvela::IAdsInfoProvider::NeverWatched());
    EXPECT_FALSE(capping->IsCapped("Old"))
        << "dropped from the history, so never shown as far as capping knows";
}

// The provider still reports both kinds as available and the history is empty, so neither
// availability nor capping explains the refusal. The rewarded show is played through to its
// result, not just queried.
TEST_F(AdvertiserTest, SwitchedOffInterstitialsLeaveRewardedAdvertisementsAlone) {
    config->General.InterstitialsEnabled = false;
    EXPECT_FALSE(advertiser->HasInterstitialAndNotCapped("LevelCompleted", 10));
    EXPECT_TRUE(advertiser->HasRewardedVideoAndNotCapped("Revive"));
    EXPECT_EQ(ShowRewarded("Revive", AdWatchResult::Watched), AdWatchResult::Watched);
}

TEST_F(AdvertiserTest, DisabledAdsAnswerInterstitialsAtOnceWithoutATrace) {
    disabler->disabled = true;
    // The advertiser is called directly instead of through the helper, so the test can see that
    // the task is complete before anyone answers it. The checks that follow make sure the early
    // return comes before any signal, history entry, provider call or mute.
    auto shown = advertiser->ShowInterstitialAd("LevelCompleted");
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::Disabled);
    EXPECT_TRUE(signals.empty());
    EXPECT_EQ(history->Count(), 0u);
    EXPECT_TRUE(provider->shows.empty());
    EXPECT_FALSE(sounds->muted);
    // Rewarded advertisements are the player's own choice: the switch does not apply to them.
    EXPECT_EQ(ShowRewarded("Revive", AdWatchResult::Watched), AdWatchResult::Watched);
    EXPECT_EQ(history->Count(), 1u);
}

// Both kinds must go through the same steps, so one loop runs them and only the names differ.
TEST_F(AdvertiserTest, AShowIsAnnouncedMutesTheGameUntilItEndsAndIsRegistered) {
    for (const bool rewarded : {false, true}) {
        signals.clear();
        // In the rewarded round interstitials are made unavailable, so the "available" in the
        // requested signal has to come from the rewarded state.
        provider->interstitial = !rewarded;
        auto shown = rewarded ? advertiser->ShowRewardedAd("Revive")
                              : advertiser->ShowInterstitialAd("LevelCompleted");
        EXPECT_FALSE(shown.IsCompleted());
        EXPECT_TRUE(sounds->muted) << "while the advertisement plays";
        const std::string kind = rewarded ? "Rewarded" : "Interstitial";
        const std::string placement = rewarded ? "Revive" : "LevelCompleted";
        // The whole list is compared, so this also proves that the watched signal has not fired
        // while the show is pending.
        EXPECT_EQ(signals, (std::vector<std::string>{kind + "AdRequested " + placement + " available",
                                                     kind + "AdStarted " + placement}));
        // No frame is run after this call: the advertiser must finish the show, unmute and fire
        // the last signal inside Finish().
        provider->Finish(AdWatchResult::Watched);
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_EQ(shown.Result(), AdWatchResult::Watched);
        EXPECT_FALSE(sounds->muted) << "after the advertisement";
        EXPECT_EQ(signals.back(), kind + "AdWatched " + placement + " Watched");
        EXPECT_EQ(history->At(0).Placement, placement);
    }
}

// The show is not refused: the provider receives a fallback name that differs by kind, and the
// result comes back as usual. Each call logs its own error, hence two identical lines.
TEST_F(AdvertiserTest, AMissingPlacementIsLoggedAndReplacedByTheGenericOne) {
    EXPECT_EQ(ShowInterstitial(""), AdWatchResult::Closed);
    EXPECT_EQ(ShowRewarded("", AdWatchResult::Closed), AdWatchResult::Closed);
    EXPECT_EQ(provider->shows,
              (std::vector<std::string>{"interstitial GenericInt", "rewarded GenericRewarded"}));
    EXPECT_EQ(log->Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Placement was not set, using generic",
                                        "Placement was not set, using generic"}));
}

// The provider's exception must not reach the caller. The task completes with an ordinary Closed
// result, and the closing steps, unmuting and the watched signal, still run; otherwise the game
// would stay silent after a broken ad.
TEST_F(AdvertiserTest, AFailingProviderEndsTheShowAsClosedWithTheSoundBack) {
    auto shown = advertiser->ShowInterstitialAd("LevelCompleted");
    provider->Fail();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed);
    EXPECT_FALSE(sounds->muted);
    EXPECT_EQ(signals.back(), "InterstitialAdWatched LevelCompleted Closed");
}

TEST_F(AdvertiserTest, StartsTheProviderAndPassesItsAvailabilityOn) {
    // No test code has run yet, so this start comes from SetUp building the advertiser.
    EXPECT_EQ(provider->starts, 1);
    std::vector<bool> rewarded, interstitial;
    auto r = advertiser->RewardedAdAvailabilityChanged([&](bool v) { rewarded.push_back(v); });
    auto i = advertiser->InterstitialAdAvailabilityChanged([&](bool v) { interstitial.push_back(v); });
    // A change the provider announces is passed on within the call, without running a frame.
    provider->interstitialChanged.Raise(false);
    EXPECT_EQ(interstitial, std::vector<bool>{false});
    // The once-a-second check notices rewarded availability changes the provider did not announce.
    provider->rewarded = false;
    // The flag was changed without raising the event, so only the regular check can find it. At 60
    // frames a second, 90 frames are 1.5 s, enough for a check each second. The handler must be
    // called exactly once: an unchanged state is not reported again.
    runner.RunFrames(90);
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    disabler->disabled = true;
    // The count is saved first because the banner may already have been hidden earlier; only the
    // growth after the switch matters.
    const int hides = provider->bannerHides;
    runner.RunFrames(90);
    EXPECT_GT(provider->bannerHides, hides) << "the banner is kept hidden while ads are off";
}

// A new disabler lets ads run. Loading save data that holds true switches it, and Serialize()
// gives the same value back, so the choice survives a save and a load.
TEST(AdDisablerTest, IsOffUntilASaveSwitchesItOnAndWritesItBack) {
    corvela::AdDisabler disabler;
    EXPECT_FALSE(disabler.ShouldDisableAds());
    disabler.Deserialize(corvela::AdDisableSaveData(true), {});
    EXPECT_TRUE(disabler.ShouldDisableAds());
    EXPECT_TRUE(disabler.Serialize()->ShouldDisable);
}

TEST(AdvertisingInstallerTest, BindsOneAdvertiserBehindBothInterfacesAndDeclaresTheSignals) {
    testing_support::LogCapture log;
    engine::Engine engineInstance;
    engine::di::Container container;
    auto bus = std::make_shared<engine::SignalBus>();
    // The bus is bound before the installer runs, because the installer declares its signals on
    // it.
    container.BindInstance(bus);
    corvela::AdvertisingInstaller installer;
    installer.InjectMembers(container);
    installer.InstallBindings();
    EXPECT_EQ(installer.Name(), "Corvela.Advertising");
    EXPECT_TRUE(bus->IsDeclared<corvela::RewardedAdWatched>());
    EXPECT_TRUE(bus->IsDeclared<corvela::InterstitialAdRequested>());
    EXPECT_TRUE(bus->IsDeclared<corvela::BannerWatched>());
    // These checks only ask whether a binding exists and resolve nothing, which is why the test
    // works without an ad provider.
    EXPECT_TRUE(container.HasBinding<corvela::IAdvertiser>());
    EXPECT_TRUE(container.HasBinding<corvela::IAdEventTracker>());
    EXPECT_TRUE(container.HasBinding<corvela::IAdDisabler>());
    EXPECT_TRUE(container.HasBinding<corvela::ITimeProvider>());
    EXPECT_TRUE(container.HasBinding<corvela::IAdCapping>());
    EXPECT_TRUE(container.HasBinding<corvela::IAdsInfoProvider>());
    EXPECT_FALSE(container.HasBinding<corvela::IAdProvider>()) << "a provider module binds it";
}

}  // namespace

namespace {

TEST(EngineClockTimeProviderTest, CountsTheEngineUnscaledTimeFromItsCreation) {
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    corvela::EngineClockTimeProvider clock(engineInstance);
    const auto start = clock.CurrentTime();
    // With a scale of zero, scaled time stands still, so a clock that followed it would report 0
    // s. Ten seconds from 600 frames means 60 frames a second, and the tolerance of 0.05 s is
    // three frames.
    engineInstance.GetTime().SetTimeScale(0.0f);
    runner.RunFrames(600);  // ten seconds of the virtual clock, in far less wall time
    const std::chrono::duration<double> elapsed = clock.CurrentTime() - start;
    EXPECT_NEAR(elapsed.count(), 10.0, 0.05);
}

TEST(AdvertisingInstallerTest, KeepsAClockBoundBeforeIt) {
    engine::Engine engineInstance;
    engine::di::Container container;
    container.BindInstance(std::make_shared<engine::SignalBus>());
    auto clock = std::make_shared<ads_test::ManualClock>();
    // The order matters: the clock has to be bound before InstallBindings() for the installer to
    // leave it in place. Comparing the resolved pointer proves it is this very object and not
    // another clock.
    container.Bind<corvela::ITimeProvider>().FromInstance(clock);
    corvela::AdvertisingInstaller installer;
    installer.InjectMembers(container);
    installer.InstallBindings();
    EXPECT_EQ(container.Resolve<corvela::ITimeProvider>(), clock);
}

}  // namespace
