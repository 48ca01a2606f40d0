#pragma once
// The advertiser's announcements on the signal bus: each request, start and end of an interstitial or a
// rewarded advertisement. The banner signals are declared for listeners but never fired.
#include <string>

#include "framework/Advertising/AdWatchResult.h"

namespace corvela {

/// A rewarded advertisement ended with `result`.
struct RewardedAdWatched {
    std::string placement;
    AdWatchResult result = AdWatchResult::Closed;
};

/// A rewarded advertisement was asked for; `isAdAvailable`: one was loaded at that moment.
struct RewardedAdRequested {
    std::string placement;
    bool isAdAvailable = false;
};

/// The provider was asked to show a rewarded advertisement (it has not ended yet).
struct RewardedAdStarted {
    std::string placement;
};

/// An interstitial ended with `result`.
struct InterstitialAdWatched {
    std::string placement;
    AdWatchResult result = AdWatchResult::Closed;
};

/// The provider was asked to show an interstitial (it has not ended yet).
struct InterstitialAdStarted {
    std::string placement;
};

/// An interstitial was asked for; `isAdAvailable`: one was loaded at that moment.
struct InterstitialAdRequested {
    std::string placement;
    bool isAdAvailable = false;
};

struct BannerRequested {};
struct BannerStarted {};
struct BannerWatched {};

}  // namespace corvela
