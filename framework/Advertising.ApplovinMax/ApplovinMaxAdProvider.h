#pragma once
// The provider of phone builds: advertisements from the AppLovin MAX mediation SDK. It loads one
// interstitial and one rewarded advertisement ahead, reloads after every show, retries failed loads with
// a growing delay, and answers each show from the SDK's callbacks. At most one show is pending.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/di/Container.h"
#include "engine/di/Inject.h"
#include "framework/Advertising.ApplovinMax/AppLovinMaxSettings.h"
#include "framework/Advertising/IAdProvider.h"
#include "framework/Core/CoroutineProvider.h"
#include "sdk/ApplovinMax/MaxSdk.h"

namespace corvela {

/// Expects the SDK's callbacks and the advertiser's calls on the main thread.
class ApplovinMaxAdProvider : public IAdProvider {
public:
    using Interfaces = engine::di::TypeList<IAdProvider>;
    static auto Inject() {
        return engine::di::Members(&ApplovinMaxAdProvider::sdk, &ApplovinMaxAdProvider::coroutineProvider,
                                   engine::di::Optional(&ApplovinMaxAdProvider::settings));
    }

    ApplovinMaxAdProvider() = default;
    ApplovinMaxAdProvider(std::shared_ptr<sdk::applovin::MaxSdk> sdk,
                          std::shared_ptr<CoroutineProvider> coroutineProvider,
                          std::shared_ptr<AppLovinMaxSettings> settings)
        : sdk(std::move(sdk)),
          coroutineProvider(std::move(coroutineProvider)),
          settings(std::move(settings)) {}
    ~ApplovinMaxAdProvider() override;

    /// Without settings or an SDK key the provider stays unstarted: no advertisements, no events.
    void Start() override;

    bool HasRewardedVideos() const override;
    bool HasInterstitialVideos() const override;
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return HasRewardedVideos(); }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return HasInterstitialVideos(); }

    engine::Subscription RewardedAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return rewardedAvailabilityChanged.Subscribe(std::move(handler));
    }
    engine::Subscription InterstitialAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return interstitialAvailabilityChanged.Subscribe(std::move(handler));
    }

    /// Ends a pending show with Closed first; NotAvailable at once when no interstitial is loaded.
    engine::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override;
    /// As ShowInterstitialAd, for rewarded advertisements (an earlier pending show is an error).
    engine::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override;
    void HideBanner() override;

    /// Consecutive failed loads since the last successful one.
    std::int32_t AttemptLoadInterstitial() const { return attemptLoadInterstitial; }
    std::int32_t AttemptLoadRewarded() const { return attemptLoadRewarded; }

    /// Seconds before the reload after the `attempt`-th consecutive failure: 2, 4, 8 ... up to maxDelay.
    static std::int32_t ReloadDelay(std::int32_t attempt, std::int32_t maxDelay = 32);

private:
    void OnSdkInitialized();
    void AdWatchIsOverWithResult(AdWatchResult result);
    /// Completes and forgets the pending show, if any.
    void FinishPending(AdWatchResult result);
    void LoadInterstitial();
    void LoadRewarded();
    /// Loads again after `seconds` of unscaled time.
    void ScheduleReload(std::int32_t seconds, bool interstitial);
    engine::Routine ReloadAfter(std::int32_t seconds, bool interstitial);

    std::shared_ptr<sdk::applovin::MaxSdk> sdk;
    std::shared_ptr<CoroutineProvider> coroutineProvider;
    std::shared_ptr<AppLovinMaxSettings> settings;

    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::int32_t maxDelay = 32;
    std::int32_t attemptLoadInterstitial = 0;
    std::int32_t attemptLoadRewarded = 0;
    bool started = false;
    std::optional<engine::TaskCompletionSource<AdWatchResult>> currentlyShownAd;
    std::vector<engine::Subscription> callbacks;
    std::vector<engine::RoutineHandle> reloads;
    engine::Event<bool> rewardedAvailabilityChanged;
    engine::Event<bool> interstitialAvailabilityChanged;
};

}  // namespace corvela
