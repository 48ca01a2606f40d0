#pragma once
// The provider of development builds: after a short start it reports advertisements everywhere and
// shows each one as a FakeAdWindow that the developer answers by hand.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/di/Container.h"
#include "engine/di/Inject.h"
#include "framework/Ads.Fake/FakeAdWindow.h"
#include "framework/Advertising/IAdProvider.h"
#include "framework/Core/CoroutineProvider.h"
#include "framework/Ui/UiBuilder.h"

namespace corvela {

class FakeBannerPanel;

/// Main thread only. Its availability events exist for the interface and are never raised.
class FakeAdProvider : public IAdProvider {
public:
    using Interfaces = engine::di::TypeList<IAdProvider>;
    static auto Inject() {
        return engine::di::Members(&FakeAdProvider::uiBuilder, &FakeAdProvider::coroutineProvider,
                                   engine::di::Optional(&FakeAdProvider::container));
    }

    /// The provider started last; for debugging tools, read by nothing in the game.
    static FakeAdProvider* EditorInstance;

    ~FakeAdProvider() override;

    /// Becomes ready after initDelay seconds of unscaled time.
    void Start() override;
    void SetupEditorControls() { EditorInstance = this; }

    bool HasRewardedVideos() const override { return isReady; }
    bool HasInterstitialVideos() const override { return isReady; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return isReady; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return isReady; }

    engine::Subscription RewardedAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return rewardedAvailabilityChanged.Subscribe(std::move(handler));
    }
    engine::Subscription InterstitialAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return interstitialAvailabilityChanged.Subscribe(std::move(handler));
    }

    /// Opens the fake window (also before the provider is ready) and completes with its answer.
    engine::Task<AdWatchResult> ShowInterstitialAd(const std::string& placement) override;
    engine::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override;
    /// Answers the open fake window, if any, with Closed.
    void ForceCloseAd();
    void ShowBanner();
    void HideBanner() override;

    /// The fake window being shown, or null.
    std::shared_ptr<FakeAdWindow> CurrentWindow() const { return window.lock(); }

private:
    engine::Task<AdWatchResult> ShowFakeAd(std::string placement, bool isRewarded);
    engine::Routine BecomeReady();
    std::shared_ptr<FakeBannerPanel> BannerPanel() const;

    std::shared_ptr<UiBuilder> uiBuilder;
    std::shared_ptr<CoroutineProvider> coroutineProvider;
    std::shared_ptr<engine::di::Container> container;
    bool isReady = false;
    /// Seconds of unscaled time.
    float initDelay = 4.0f;
    std::weak_ptr<FakeAdWindow> window;
    engine::RoutineHandle starting;
    engine::Event<bool> rewardedAvailabilityChanged;
    engine::Event<bool> interstitialAvailabilityChanged;
};

}  // namespace corvela
