#pragma once
// The advertiser: the provider in use behind level threshold, switch-off and time capping; mutes the game
// while an advertisement plays, registers every finished show and announces requests, starts and ends on
// the signal bus.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/signals/SignalBus.h"
#include "framework/Advertising/IAdCapping.h"
#include "framework/Advertising/IAdDisabler.h"
#include "framework/Advertising/IAdProvider.h"
#include "framework/Advertising/IAdsInfoProvider.h"
#include "framework/Advertising/IAdvertiser.h"
#include "framework/Advertising/InterstitialConfig.h"
#include "framework/Core/CoroutineProvider.h"
#include "framework/Sounds/ISounds.h"

namespace corvela {

/// Placements used when a caller gives none.
struct GenericPlacements {
    static constexpr const char* Interstitial = "GenericInt";
    static constexpr const char* Rewarded = "GenericRewarded";
};

/// Lives for the whole run; Initialize() starts the provider. Main thread only.
class Advertiser : public IAdvertiser, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::TypeList<IAdvertiser, IAdEventTracker, engine::di::IInitializable>;
    static auto Inject() {
        return engine::di::Members(&Advertiser::adDisabler, &Advertiser::adProvider,
                                   &Advertiser::adsInfoProvider, &Advertiser::coroutineProvider,
                                   &Advertiser::sounds, &Advertiser::interstitialConfig,
                                   &Advertiser::adCapping, &Advertiser::signalBus);
    }
    ~Advertiser() override;

    /// Starts the provider, follows its availability events and starts the once-a-second availability check.
    void Initialize() override;

    bool HasRewardedVideos() const override { return adProvider->HasRewardedVideos(); }
    bool HasInterstitialVideos() const override { return adProvider->HasInterstitialVideos(); }
    bool HasRewardedVideoAndNotCapped(const std::string& placement) const override {
        return adProvider->HasRewardedVideoAndNotCapped(placement);
    }
    bool HasInterstitialAndNotCapped(const std::string& placement, std::int32_t level) const override;
    bool HasInterstitialAndNotCapped(const std::string& placement) const override;

    engine::Subscription RewardedAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return rewardedAvailabilityChanged.Subscribe(std::move(handler));
    }
    engine::Subscription InterstitialAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return interstitialAvailabilityChanged.Subscribe(std::move(handler));
    }

    /// Disabled at once (no signal, no history entry) while ads are switched off; otherwise the provider's
    /// result, with the sound muted until it arrives.
    engine::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override;
    /// As ShowInterstitialAd, but not affected by the ad switch.
    engine::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override;
    void HideBanner() override { adProvider->HideBanner(); }

protected:
    virtual void OnRewardedVideoAvailabilityChanged(bool isAvailable);

private:
    engine::Routine CheckAvailability();
    /// The result of `show`; a provider failure counts as Closed, so the sound always comes back.
    static engine::Task<AdWatchResult> AwaitProvider(std::function<engine::Task<AdWatchResult>()> show);

    std::shared_ptr<IAdDisabler> adDisabler;
    std::shared_ptr<IAdProvider> adProvider;
    std::shared_ptr<IAdsInfoProvider> adsInfoProvider;
    std::shared_ptr<CoroutineProvider> coroutineProvider;
    std::shared_ptr<ISounds> sounds;
    std::shared_ptr<InterstitialConfig> interstitialConfig;
    std::shared_ptr<IAdCapping> adCapping;
    std::shared_ptr<engine::SignalBus> signalBus;

    engine::Event<bool> rewardedAvailabilityChanged;
    engine::Event<bool> interstitialAvailabilityChanged;
    engine::Subscription providerRewarded;
    engine::Subscription providerInterstitial;
    engine::RoutineHandle availabilityCheck;
};

}  // namespace corvela
