/*
 * Simulates advertisements without an SDK. Start launches a timer routine that turns on
 * availability; a show opens a FakeAdWindow and suspends until that window answers through a
 * shared completion source. The window is held only weakly, and banner calls go to whichever panel
 * is bound in the container.
 */
#include "framework/Ads.Fake/FakeAdProvider.h"

#include "framework/Ads.Fake/FakeBannerPanel.h"

namespace corvela {

FakeAdProvider* FakeAdProvider::EditorInstance = nullptr;

FakeAdProvider::~FakeAdProvider() {
    // A provider started later may have taken the pointer over, so it is cleared only by its
    // owner.
    if (EditorInstance == this) EditorInstance = nullptr;
    // BecomeReady writes isReady after its wait and must not resume once this object is gone.
    if (coroutineProvider && starting.IsRunning()) coroutineProvider->StopRoutine(starting);
}

void FakeAdProvider::Start() {
    EditorInstance = this;
    starting = coroutineProvider->StartRoutine(BecomeReady());
}

engine::Routine FakeAdProvider::BecomeReady() {
    co_await engine::WaitForSecondsRealtime{initDelay};
    isReady = true;
}

engine::Task<AdWatchResult> FakeAdProvider::ShowInterstitialAd(const std::string& placement) {
    return ShowFakeAd(placement, false);
}

engine::Task<AdWatchResult> FakeAdProvider::ShowRewardedAd(const std::string& placement) {
    return ShowFakeAd(placement, true);
}

// Takes placement by value so that the coroutine owns its copy.
engine::Task<AdWatchResult> FakeAdProvider::ShowFakeAd(std::string placement, bool isRewarded) {
    engine::TaskCompletionSource<AdWatchResult> tcs;
    auto opened = uiBuilder->CreateWindow<FakeAdWindow>(UiRootType::Local);
    opened->Placement = std::move(placement);
    opened->IsRewarded = isRewarded;
    opened->Tcs = tcs;
    window = opened;
    // Drops the strong reference before suspending; otherwise the coroutine would keep the window
    // alive for the whole wait.
    opened.reset();
    const AdWatchResult result = co_await tcs.GetTask();
    window.reset();
    co_return result;
}

void FakeAdProvider::ForceCloseAd() {
    if (auto open = window.lock()) open->Cancel();
}

std::shared_ptr<FakeBannerPanel> FakeAdProvider::BannerPanel() const {
    return container ? container->TryResolve<FakeBannerPanel>() : nullptr;
}

void FakeAdProvider::ShowBanner() {
    // A panel stays bound until its OnDestroy, so one already marked for destruction can still be
    // resolved here.
    if (auto panel = BannerPanel(); panel && !panel->IsDestroyRequested()) panel->ShowBanner();
}

void FakeAdProvider::HideBanner() {
    if (auto panel = BannerPanel(); panel && !panel->IsDestroyRequested()) panel->HideBanner();
}

}  // namespace corvela
