/*
 * Stands between the game and the ad provider. Initialize() starts the provider, passes on its
 * availability events and starts a routine that polls once a second. Callers ask the
 * HasInterstitialAndNotCapped methods about level and capping, because the show methods do not
 * check either. Both show methods then follow one order: announce the request, mute, call the
 * provider, announce the start, await the result, unmute, register the show and announce its end.
 */
#include "framework/Advertising/Advertiser.h"

#include "engine/base/Log.h"
#include "framework/Advertising/AdvertisingSignals.h"

namespace corvela {

Advertiser::~Advertiser() {
    // The routine's frame uses this object's members, so it must not be resumed after destruction.
    // The handle is not running if Initialize() was never called.
    if (coroutineProvider && availabilityCheck.IsRunning()) coroutineProvider->StopRoutine(availabilityCheck);
}

void Advertiser::Initialize() {
    adProvider->Start();
    providerRewarded = adProvider->RewardedAdAvailabilityChanged(
        [this](bool available) { OnRewardedVideoAvailabilityChanged(available); });
    providerInterstitial = adProvider->InterstitialAdAvailabilityChanged(
        [this](bool available) { interstitialAvailabilityChanged.Raise(available); });
    availabilityCheck = coroutineProvider->StartRoutine(CheckAvailability());
}

void Advertiser::OnRewardedVideoAvailabilityChanged(bool isAvailable) {
    rewardedAvailabilityChanged.Raise(isAvailable);
}

engine::Routine Advertiser::CheckAvailability() {
    bool hadRewarded = HasRewardedVideos();
    while (true) {
        const bool hasRewarded = HasRewardedVideos();
        // Catches changes the provider did not announce. A change it did announce can reach
        // listeners twice, so handlers must accept a repeated value.
        if (hasRewarded != hadRewarded) {
            hadRewarded = hasRewarded;
            rewardedAvailabilityChanged.Raise(hasRewarded);
        }
        // Repeated on each pass, so a switch restored from a save after start-up still takes
        // effect, and a banner that appears later is hidden again within about a second.
        if (adDisabler->ShouldDisableAds()) HideBanner();
        co_await engine::WaitForSeconds{1.0f};
    }
}

bool Advertiser::HasInterstitialAndNotCapped(const std::string& placement, std::int32_t level) const {
    // The threshold itself passes: with LevelToShowAd 5, level 4 is refused and level 5 goes on to
    // the capping check.
    if (level < interstitialConfig->General.LevelToShowAd) return false;
    return HasInterstitialAndNotCapped(placement);
}

bool Advertiser::HasInterstitialAndNotCapped(const std::string& placement) const {
    if (adCapping->IsCapped(placement) || !interstitialConfig->General.InterstitialsEnabled) return false;
    return adProvider->HasInterstitialAndNotCapped(placement);
}

namespace {

std::string PlacementOr(const std::string& placement, const char* generic) {
    if (!placement.empty()) return placement;
    engine::Log::Error("Placement was not set, using generic");
    return generic;
}

}  // namespace

// The try block covers both the call that creates the task and the wait for it, so a provider that
// throws at either point yields Closed. Callers can then run their unmute and registration steps
// without a handler of their own.
engine::Task<AdWatchResult> Advertiser::AwaitProvider(std::function<engine::Task<AdWatchResult>()> show) {
    try {
        co_return co_await show();
    } catch (...) {
        engine::Log::Exception(std::current_exception());
    }
    co_return AdWatchResult::Closed;
}

engine::Task<AdWatchResult> Advertiser::ShowInterstitialAd(const std::string& requested) {
    if (adDisabler->ShouldDisableAds()) co_return AdWatchResult::Disabled;
    // This copy lives in the coroutine's frame, so the steps after the await do not depend on the
    // caller's string. The lambda below refers to it as well.
    const std::string placement = PlacementOr(requested, GenericPlacements::Interstitial);
    signalBus->Fire(InterstitialAdRequested{placement, HasInterstitialVideos()});
    sounds->Mute();
    auto pending = AwaitProvider([&] { return adProvider->ShowInterstitialAd(placement); });
    signalBus->Fire(InterstitialAdStarted{placement});
    const AdWatchResult result = co_await std::move(pending);
    sounds->Unmute();
    // Registered before the end is announced, so a listener that asks about capping already sees
    // this show.
    adsInfoProvider->RegisterAdWatch(placement, result);
    signalBus->Fire(InterstitialAdWatched{placement, result});
    co_return result;
}

engine::Task<AdWatchResult> Advertiser::ShowRewardedAd(const std::string& requested) {
    const std::string placement = PlacementOr(requested, GenericPlacements::Rewarded);
    signalBus->Fire(RewardedAdRequested{placement, HasRewardedVideos()});
    sounds->Mute();
    auto pending = AwaitProvider([&] { return adProvider->ShowRewardedAd(placement); });
    signalBus->Fire(RewardedAdStarted{placement});
    const AdWatchResult result = co_await std::move(pending);
    sounds->Unmute();
    // Goes into the same history as interstitials, so a rewarded show also restarts the global
    // capping time.
    adsInfoProvider->RegisterAdWatch(placement, result);
    signalBus->Fire(RewardedAdWatched{placement, result});
    co_return result;
}

}  // namespace corvela
