#pragma once
// What every source of advertisements answers: availability, availability changes, showing interstitial
// and rewarded advertisements, hiding the banner.
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/base/Subscription.h"
#include "framework/Advertising/AdWatchResult.h"

namespace corvela {

/// A placement names where in the game an advertisement is shown ("LevelCompleted", "Revive", ...); an
/// empty one means "no placement given". Main thread only; results complete on the main thread.
class IAdEventTracker {
public:
    virtual ~IAdEventTracker() = default;

    /// A rewarded advertisement is loaded and could be shown now.
    virtual bool HasRewardedVideos() const = 0;
    /// An interstitial is loaded and could be shown now.
    virtual bool HasInterstitialVideos() const = 0;
    virtual bool HasRewardedVideoAndNotCapped(const std::string& placement) const = 0;
    virtual bool HasInterstitialAndNotCapped(const std::string& placement) const = 0;

    /// Raised with the new availability of rewarded advertisements.
    virtual engine::Subscription RewardedAdAvailabilityChanged(std::function<void(bool)> handler) = 0;
    /// Raised with the new availability of interstitials.
    virtual engine::Subscription InterstitialAdAvailabilityChanged(std::function<void(bool)> handler) = 0;

    /// Shows an interstitial; completes when it is over, with how it ended.
    virtual engine::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) = 0;
    /// Shows a rewarded advertisement; completes when it is over (Watched: the reward was granted).
    virtual engine::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace corvela
