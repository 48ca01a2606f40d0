#pragma once
// A stand-in for the AppLovin MAX SDK with exactly the operations and callbacks the game's provider uses,
// over a simulated, seeded ad network: loads succeed, find no fill or fail after a drawn latency, and a
// shown advertisement runs for its length on an IAdDisplay until its close control is used.
//
// Time is the caller's: Advance() moves the simulation on and delivers every callback due, on the calling
// thread (the game's main thread). Nothing is contacted outside this process.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/SeededRandom.h"
#include "engine/core/Event.h"
#include "sdk/ApplovinMax/AdNetworkSettings.h"
#include "sdk/ApplovinMax/IAdDisplay.h"
#include "sdk/ApplovinMax/MaxSdkTypes.h"

namespace sdk::applovin {

class MaxSdk {
public:
    /// `display` may be null: shows then run unseen and close themselves at their end.
    MaxSdk(AdNetworkSettings settings, std::shared_ptr<IAdDisplay> display);

    struct InterstitialCallbacks {
        engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
        engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
        engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
        engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    };
    struct RewardedCallbacks {
        engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
        engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
        engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
        engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
        engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
        engine::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
    };
    InterstitialCallbacks Interstitial;
    RewardedCallbacks Rewarded;

    /// Called once, when initialization is done.
    void RegisterSdkInitializedCallback(std::function<void()> callback);
    void SetSdkKey(std::string sdkKey);
    /// Starts initialization; without an SDK key it never completes.
    void InitializeSdk();
    bool IsInitialized() const { return initialized; }

    bool IsInterstitialReady(const std::string& adUnitId) const;
    void LoadInterstitial(const std::string& adUnitId);
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void LoadRewardedAd(const std::string& adUnitId);
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement);

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, Colour colour);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerShown(const std::string& adUnitId) const;

    /// Moves the simulation on by `seconds` of unscaled time and delivers what came due, in time order.
    void Advance(double seconds);
    /// The close control of the advertisement on screen (what its display calls); ignored while it is
    /// not offered.
    void CloseShownAd();
    /// True while an advertisement is on screen.
    bool IsShowing() const { return showing.has_value(); }
    /// True while the advertisement on screen offers its close control.
    bool IsClosable() const;

private:
    enum class Kind { Interstitial, Rewarded };
    struct Unit {
        std::string id;
        Kind kind = Kind::Interstitial;
        bool loading = false;
        std::optional<AdInfo> loaded;
        double loadDoneAt = 0.0;
        int served = 0;
    };
    struct Show {
        Kind kind = Kind::Interstitial;
        AdInfo info;
        double startedAt = 0.0;
        bool rewarded = false;
    };

    Unit& UnitOf(const std::string& adUnitId, Kind kind);
    const Unit* FindUnit(const std::string& adUnitId, Kind kind) const;
    void Load(const std::string& adUnitId, Kind kind);
    void FinishLoad(Unit& unit);
    void StartShow(const std::string& adUnitId, const std::string& placement, Kind kind);
    void StepShow();
    void EndShow();
    double Length(Kind kind) const;
    double ClosableAfter(Kind kind) const;

    AdNetworkSettings settings;
    std::shared_ptr<IAdDisplay> display;
    engine::SeededRandom random;
    double now = 0.0;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    double initializedAt = 0.0;
    std::vector<std::function<void()>> initializedCallbacks;
    std::vector<Unit> units;
    std::vector<std::string> shownBanners;
    std::optional<Show> showing;
    // Callbacks of calls made outside Advance(): like the real SDK's, they never arrive inside the call.
    std::vector<std::function<void()>> due;
};

}  // namespace sdk::applovin
