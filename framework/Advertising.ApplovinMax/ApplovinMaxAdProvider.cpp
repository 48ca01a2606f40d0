/*
 * Turns the SDK's callbacks into task results and availability events. Start registers for
 * initialization; OnSdkInitialized then subscribes the callbacks, requests the first interstitial
 * and rewarded advertisement and creates the banner. A show stores its completion source in
 * currentlyShownAd, which both kinds of advertisement share, and a later callback or the next show
 * completes it through FinishPending. Failed loads start a ReloadAfter routine whose delay grows
 * with the count of consecutive failures, kept separately for each kind.
 */
#include "framework/Advertising.ApplovinMax/ApplovinMaxAdProvider.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace corvela {

using sdk::applovin::AdInfo;
using sdk::applovin::ErrorInfo;
using sdk::applovin::ToString;

ApplovinMaxAdProvider::~ApplovinMaxAdProvider() {
    // Without a coroutine provider no reload was ever started. Otherwise waiting reloads must be
    // stopped, because they use this object when they resume.
    if (!coroutineProvider) return;
    for (const auto& reload : reloads)
        if (reload.IsRunning()) coroutineProvider->StopRoutine(reload);
}

std::int32_t ApplovinMaxAdProvider::ReloadDelay(std::int32_t attempt, std::int32_t maxDelay) {
    // 2^attempt without overflowing: past 30 doublings the cap has long been reached.
    if (attempt >= 30) return maxDelay;
    // With the default cap, attempt 3 gives min(32, 8) = 8 and attempt 6 gives min(32, 64) = 32. A
    // negative attempt counts as 0 and gives 1, since shifting by a negative amount is undefined.
    return std::min(maxDelay, std::int32_t{1} << std::max(attempt, 0));
}

void ApplovinMaxAdProvider::Start() {
    // Leaving here keeps started false, so the availability checks return false and shows answer
    // NotAvailable without touching the SDK.
    if (!settings || settings->SdkKey.empty()) return;
    sdkKey = settings->SdkKey;
    interstitialAdUnitId = settings->InterstitialAdUnitId();
    rewardedAdUnitId = settings->RewardedAdUnitId();
    bannerAdUnitId = settings->BannerAdUnitId();
    // Set, like the ids and the callback, before InitializeSdk, so that even a callback raised
    // from within that call would find the provider ready.
    started = true;
    sdk->RegisterSdkInitializedCallback([this] { OnSdkInitialized(); });
    sdk->SetSdkKey(sdkKey);
    sdk->InitializeSdk();
}

void ApplovinMaxAdProvider::OnSdkInitialized() {
    auto& interstitial = sdk->Interstitial;
    callbacks.push_back(
        interstitial.OnAdLoadedEvent.Subscribe([this](const std::string&, const AdInfo& info) {
            interstitialAvailabilityChanged.Raise(HasInterstitialVideos());
            engine::Log::Info("Interstitial is loaded: " + ToString(info));
            // The next failure starts the back-off again at 2 seconds.
            attemptLoadInterstitial = 0;
        }));
    callbacks.push_back(interstitial.OnAdLoadFailedEvent.Subscribe(
        [this](const std::string& adUnitId, const ErrorInfo& error) {
            engine::Log::Warning(
                fmt::format("Failed to load interstitial: {}. Error: {}", adUnitId, ToString(error)));
            // AdWatchIsOverWithResult raises the interstitial event itself, so only the other
            // branch has to raise it here.
            if (currentlyShownAd)
                AdWatchIsOverWithResult(AdWatchResult::NotAvailable);
            else
                interstitialAvailabilityChanged.Raise(HasInterstitialVideos());
            // Counted before the delay is computed: the first failure passes 1 and waits 2
            // seconds, the second passes 2 and waits 4.
            ++attemptLoadInterstitial;
            reloads.push_back(coroutineProvider->StartRoutine(
                ReloadAfter(ReloadDelay(attemptLoadInterstitial, maxDelay), true)));
        }));
    callbacks.push_back(interstitial.OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const ErrorInfo& error, const AdInfo& info) {
            engine::Log::Warning(fmt::format("Failed to display interstitial: {}. Error: {}", ToString(info),
                                             ToString(error)));
            LoadInterstitial();
            AdWatchIsOverWithResult(AdWatchResult::Closed);
        }));
    callbacks.push_back(
        interstitial.OnAdHiddenEvent.Subscribe([this](const std::string&, const AdInfo& info) {
            engine::Log::Info("Interstitial is dismissed: " + ToString(info));
            LoadInterstitial();
            AdWatchIsOverWithResult(AdWatchResult::Closed);
        }));
    callbacks.push_back(interstitial.OnAdClickedEvent.Subscribe([](const std::string&, const AdInfo& info) {
        engine::Log::Info("Interstitial is clicked: " + ToString(info));
    }));
    // Requested only after the subscriptions above, so that the outcome of the first load cannot
    // be missed.
    LoadInterstitial();

    auto& rewarded = sdk->Rewarded;
    callbacks.push_back(rewarded.OnAdLoadedEvent.Subscribe([this](const std::string&, const AdInfo& info) {
        rewardedAvailabilityChanged.Raise(HasRewardedVideos());
        engine::Log::Info("Rewarded is loaded: " + ToString(info));
        attemptLoadRewarded = 0;
    }));
    callbacks.push_back(
        rewarded.OnAdLoadFailedEvent.Subscribe([this](const std::string& adUnitId, const ErrorInfo& error) {
            engine::Log::Warning(
                fmt::format("Failed to load rewarded: {}. Error : {}", adUnitId, ToString(error)));
            ++attemptLoadRewarded;
            reloads.push_back(coroutineProvider->StartRoutine(
                ReloadAfter(ReloadDelay(attemptLoadRewarded, maxDelay), false)));
        }));
    callbacks.push_back(rewarded.OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string& adUnitId, const ErrorInfo& error, const AdInfo&) {
            engine::Log::Warning(
                fmt::format("Failed to display rewarded: {}. Error : {}", adUnitId, ToString(error)));
            AdWatchIsOverWithResult(AdWatchResult::Closed);
            LoadRewarded();
        }));
    callbacks.push_back(rewarded.OnAdDisplayedEvent.Subscribe([](const std::string&, const AdInfo& info) {
        engine::Log::Info("Rewarded is displayed: " + ToString(info));
    }));
    callbacks.push_back(rewarded.OnAdClickedEvent.Subscribe([](const std::string&, const AdInfo& info) {
        engine::Log::Info("Rewarded is clicked: " + ToString(info));
    }));
    callbacks.push_back(rewarded.OnAdHiddenEvent.Subscribe([this](const std::string&, const AdInfo& info) {
        engine::Log::Info("Rewarded is dismissed: " + ToString(info));
        // After a reward the show has already been answered with Watched, and this finds nothing
        // pending. Without one, the dismissal counts as Closed.
        AdWatchIsOverWithResult(AdWatchResult::Closed);
        LoadRewarded();
    }));
    callbacks.push_back(rewarded.OnAdReceivedRewardEvent.Subscribe(
        [this](const std::string&, const sdk::applovin::Reward&, const AdInfo& info) {
            engine::Log::Info("Reward is received: " + ToString(info));
            // Answers at the reward, without waiting for the dismissal. The first answer wins,
            // because FinishPending forgets the show.
            AdWatchIsOverWithResult(AdWatchResult::Watched);
        }));
    LoadRewarded();

    sdk->CreateBanner(bannerAdUnitId, sdk::applovin::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(bannerAdUnitId, sdk::applovin::Colour{0, 0, 0, 0});
}

void ApplovinMaxAdProvider::LoadInterstitial() {
    sdk->LoadInterstitial(interstitialAdUnitId);
}
void ApplovinMaxAdProvider::LoadRewarded() {
    sdk->LoadRewardedAd(rewardedAdUnitId);
}

void ApplovinMaxAdProvider::ScheduleReload(std::int32_t seconds, bool interstitial) {
    std::erase_if(reloads, [](const engine::RoutineHandle& reload) { return !reload.IsRunning(); });
    reloads.push_back(coroutineProvider->StartRoutine(ReloadAfter(seconds, interstitial)));
}

// Waits on unscaled time, so a paused or slowed game does not hold back the retry. The load it
// then starts reports through the same callbacks, and another failure schedules the next routine.
engine::Routine ApplovinMaxAdProvider::ReloadAfter(std::int32_t seconds, bool interstitial) {
    // The unscaled clock reading lets a log reader check the back-off's spacing.
    const auto* current = engine::Engine::Current();
    engine::Log::Info(fmt::format("{} reload in {} s (unscaled time now {:.1f} s)",
                                  interstitial ? "Interstitial" : "Rewarded", seconds,
                                  current ? current->GetTime().UnscaledTime() : 0.0));
    co_await engine::WaitForSecondsRealtime{static_cast<float>(seconds)};
    if (interstitial)
        LoadInterstitial();
    else
        LoadRewarded();
}

bool ApplovinMaxAdProvider::HasInterstitialVideos() const {
    // The order matters: started is tested first, so a provider that was never started does not
    // reach the sdk pointer, and the SDK is asked about an ad unit only once it is initialized.
    return started && sdk->IsInitialized() && sdk->IsInterstitialReady(interstitialAdUnitId);
}

bool ApplovinMaxAdProvider::HasRewardedVideos() const {
    return started && sdk->IsInitialized() && sdk->IsRewardedAdReady(rewardedAdUnitId);
}

void ApplovinMaxAdProvider::FinishPending(AdWatchResult result) {
    // Callbacks may arrive when the show was already answered, so having nothing pending is a
    // normal case.
    if (!currentlyShownAd) return;
    // Forgotten before it completes: the completion resumes the advertiser, which may ask for the next show.
    auto pending = std::move(*currentlyShownAd);
    currentlyShownAd.reset();
    pending.TrySetResult(result);
}

// Answers the pending show first, then raises both events with fresh readings, whichever kind has
// ended. The events are raised even if no show was pending.
void ApplovinMaxAdProvider::AdWatchIsOverWithResult(AdWatchResult result) {
    FinishPending(result);
    rewardedAvailabilityChanged.Raise(HasRewardedVideos());
    interstitialAvailabilityChanged.Raise(HasInterstitialVideos());
}

engine::Task<AdWatchResult> ApplovinMaxAdProvider::ShowInterstitialAd(const std::string& placement) {
    // Comes before the availability check, so the earlier caller gets its answer even when this
    // call ends as NotAvailable.
    FinishPending(AdWatchResult::Closed);
    if (!HasInterstitialVideos()) return engine::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    sdk->ShowInterstitial(interstitialAdUnitId, placement);
    currentlyShownAd.emplace();
    // Taken before the event is raised: a handler may start another show, which finishes this one
    // and replaces or empties currentlyShownAd. Reading the task afterwards could return the wrong
    // one or access an empty optional.
    auto task = currentlyShownAd->GetTask();
    interstitialAvailabilityChanged.Raise(HasInterstitialVideos());
    return task;
}

engine::Task<AdWatchResult> ApplovinMaxAdProvider::ShowRewardedAd(const std::string& placement) {
    if (currentlyShownAd) {
        engine::Log::Error(
            "ShowRewardedAd called, but currently shown ad is supposedly not over yet. Closing previous.");
        // Frees the shared slot, which may hold an interstitial as well as a rewarded show.
        FinishPending(AdWatchResult::Closed);
    }
    if (!HasRewardedVideos()) return engine::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    sdk->ShowRewardedAd(rewardedAdUnitId, placement);
    currentlyShownAd.emplace();
    // Kept in a local for the same reason as in ShowInterstitialAd: handlers of the event below
    // may change currentlyShownAd.
    auto task = currentlyShownAd->GetTask();
    rewardedAvailabilityChanged.Raise(HasRewardedVideos());
    return task;
}

void ApplovinMaxAdProvider::HideBanner() {
    // The banner is created in OnSdkInitialized, so before initialization there is nothing to hide
    // and the call is dropped.
    if (started && sdk->IsInitialized()) sdk->HideBanner(bannerAdUnitId);
}

}  // namespace corvela
