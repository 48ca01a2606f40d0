/*
 * Simulates an advertisement SDK on a clock that moves only in Advance. Initialization and loads
 * just note a due time; Advance later settles them, draws the load outcomes and raises the events.
 * A show takes the loaded advertisement out of its unit and holds the single showing slot until
 * the display's close control frees it, or the end of the run when there is no display. Handlers
 * may call back in, so state changes before events are raised.
 */
#include "sdk/ApplovinMax/MaxSdk.h"

#include <algorithm>

namespace sdk::applovin {

namespace {

constexpr const char* NetworkName = "Simulated Network";
constexpr int NoFillCode = 204;
constexpr int NetworkErrorCode = -1009;
constexpr int NotInitializedCode = -1;
constexpr int DisplayFailedCode = -5001;
constexpr int NotReadyCode = -24;

}  // namespace

MaxSdk::MaxSdk(AdNetworkSettings settings, std::shared_ptr<IAdDisplay> display)
    : settings(settings), display(std::move(display)), random(settings.Seed) {}

void MaxSdk::RegisterSdkInitializedCallback(std::function<void()> callback) {
    initializedCallbacks.push_back(std::move(callback));
}

void MaxSdk::SetSdkKey(std::string key) {
    sdkKey = std::move(key);
}

// Does nothing without a key, so SetSdkKey has to come first; a repeated call does not restart the
// wait.
void MaxSdk::InitializeSdk() {
    if (initializing || initialized || sdkKey.empty()) return;
    initializing = true;
    initializedAt = now + settings.InitializationSeconds;
}

// The kind is part of the match, so one id used for both kinds has two units that load
// independently.
MaxSdk::Unit& MaxSdk::UnitOf(const std::string& adUnitId, Kind kind) {
    for (auto& unit : units)
        if (unit.id == adUnitId && unit.kind == kind) return unit;
    units.push_back(Unit{adUnitId, kind});
    return units.back();
}

const MaxSdk::Unit* MaxSdk::FindUnit(const std::string& adUnitId, Kind kind) const {
    for (const auto& unit : units)
        if (unit.id == adUnitId && unit.kind == kind) return &unit;
    return nullptr;
}

bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) const {
    const auto* unit = FindUnit(adUnitId, Kind::Interstitial);
    return initialized && unit && unit->loaded;
}

bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    const auto* unit = FindUnit(adUnitId, Kind::Rewarded);
    return initialized && unit && unit->loaded;
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, Kind::Interstitial);
}
void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, Kind::Rewarded);
}

void MaxSdk::Load(const std::string& adUnitId, Kind kind) {
    auto& unit = UnitOf(adUnitId, kind);
    // As the real SDK: a unit already loading or holding an advertisement ignores the request.
    if (unit.loading || unit.loaded) return;
    unit.loading = true;
    // With now at 10 and a draw of 1.2, the load settles in the first Advance that reaches 11.2.
    unit.loadDoneAt = now + random.Range(static_cast<float>(settings.LoadLatencyMinSeconds),
                                         static_cast<float>(settings.LoadLatencyMaxSeconds));
}

void MaxSdk::FinishLoad(Unit& unit) {
    // Cleared before any event, so a failure handler can request the load again at once instead of
    // being ignored by Load.
    unit.loading = false;
    const std::string id = unit.id;
    auto fail = [&](ErrorInfo error) {
        if (unit.kind == Kind::Interstitial)
            Interstitial.OnAdLoadFailedEvent.Raise(id, error);
        else
            Rewarded.OnAdLoadFailedEvent.Raise(id, error);
    };
    if (!initialized) return fail({NotInitializedCode, "The SDK is not initialized"});
    // The fill draw happens only when this one passes: with a failure rate of 0.2 and a fill rate
    // of 0.5, about 0.8 * 0.5 = 40% of loads succeed.
    if (random.Unit() < settings.LoadFailureRate) return fail({NetworkErrorCode, "Network error"});
    if (random.Unit() >= settings.FillRate) return fail({NoFillCode, "No fill"});
    ++unit.served;
    AdInfo info{id, NetworkName, "",
                std::string(unit.kind == Kind::Interstitial ? "sim-interstitial-" : "sim-rewarded-") +
                    std::to_string(unit.served),
                0.01};
    unit.loaded = info;
    if (unit.kind == Kind::Interstitial)
        Interstitial.OnAdLoadedEvent.Raise(id, info);
    else
        Rewarded.OnAdLoadedEvent.Raise(id, info);
}

void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    StartShow(adUnitId, placement, Kind::Interstitial);
}

void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    StartShow(adUnitId, placement, Kind::Rewarded);
}

void MaxSdk::StartShow(const std::string& adUnitId, const std::string& placement, Kind kind) {
    auto& unit = UnitOf(adUnitId, kind);
    // Queues the failure for the next Advance, so the handler does not run inside the Show call.
    // Captured by value because the queued call outlives these arguments.
    auto failLater = [this, kind, adUnitId](ErrorInfo error, AdInfo info) {
        due.push_back([this, kind, adUnitId, error, info] {
            if (kind == Kind::Interstitial)
                Interstitial.OnAdDisplayFailedEvent.Raise(adUnitId, error, info);
            else
                Rewarded.OnAdDisplayFailedEvent.Raise(adUnitId, error, info);
        });
    };
    // A refusal here leaves a loaded advertisement in place, while the display failure below has
    // already used it up.
    if (!initialized || !unit.loaded || showing) {
        return failLater({NotReadyCode, showing ? "Another ad is showing" : "The ad is not ready"},
                         AdInfo{adUnitId, NetworkName, placement, "", 0.0});
    }
    AdInfo info = *unit.loaded;
    info.Placement = placement;
    unit.loaded.reset();
    if (random.Unit() < settings.DisplayFailureRate)
        return failLater({DisplayFailedCode, "Display failed"}, info);
    showing = Show{kind, info, now, false};
    if (display)
        display->Present({kind == Kind::Rewarded, placement, NetworkName}, [this] { CloseShownAd(); });
    // The next Advance runs due before StepShow, so with a run longer than zero this event comes
    // ahead of the reward.
    if (kind == Kind::Rewarded)
        due.push_back([this, adUnitId, info] { Rewarded.OnAdDisplayedEvent.Raise(adUnitId, info); });
    StepShow();
}

double MaxSdk::Length(Kind kind) const {
    return kind == Kind::Interstitial ? settings.InterstitialSeconds : settings.RewardedSeconds;
}

// A rewarded advertisement can be closed only at its end: with a length of 10 seconds, a close at
// 9 is ignored.
double MaxSdk::ClosableAfter(Kind kind) const {
    return kind == Kind::Interstitial ? settings.InterstitialClosableAfterSeconds : settings.RewardedSeconds;
}

bool MaxSdk::IsClosable() const {
    return showing && now - showing->startedAt >= ClosableAfter(showing->kind);
}

void MaxSdk::StepShow() {
    if (!showing) return;
    const double left = std::max(0.0, Length(showing->kind) - (now - showing->startedAt));
    // With a display, left can stay at 0 over many steps until the close; the flag limits the
    // reward to one per show.
    if (showing->kind == Kind::Rewarded && left <= 0.0 && !showing->rewarded) {
        showing->rewarded = true;
        const AdInfo info = showing->info;
        Rewarded.OnAdReceivedRewardEvent.Raise(info.AdUnitIdentifier, Reward{"coins", 1}, info);
        // The reward handler may have closed the show, leaving nothing to update.
        if (!showing) return;
    }
    if (display)
        display->Update(left, IsClosable());
    else if (left <= 0.0)
        EndShow();
}

void MaxSdk::CloseShownAd() {
    if (IsClosable()) EndShow();
}

// Needs a show in progress, which both callers check. The slot is freed before the hidden event,
// so its handler can start the next show without being refused.
void MaxSdk::EndShow() {
    const Show ended = *showing;
    showing.reset();
    if (display) display->Dismiss();
    if (ended.kind == Kind::Interstitial)
        Interstitial.OnAdHiddenEvent.Raise(ended.info.AdUnitIdentifier, ended.info);
    else
        Rewarded.OnAdHiddenEvent.Raise(ended.info.AdUnitIdentifier, ended.info);
}

void MaxSdk::Advance(double seconds) {
    now += std::max(0.0, seconds);
    // Taken out first, so whatever these calls queue waits for the next Advance.
    auto calls = std::move(due);
    due.clear();
    for (auto& call : calls) call();
    // Settled before the loads, so a load due in the same step finds the SDK initialized.
    if (initializing && now >= initializedAt) {
        initializing = false;
        initialized = true;
        auto callbacks = std::move(initializedCallbacks);
        initializedCallbacks.clear();
        for (auto& callback : callbacks) callback();
    }
    // Goes by index and rereads the size, since a handler can request a load that adds a unit.
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].loading && units[i].loadDoneAt <= now) FinishLoad(units[i]);
    StepShow();
}

void MaxSdk::CreateBanner(const std::string&, BannerPosition) {}
void MaxSdk::SetBannerBackgroundColor(const std::string&, Colour) {}

// Works for an id never passed to CreateBanner; the check keeps each id in the list once.
void MaxSdk::ShowBanner(const std::string& adUnitId) {
    if (!IsBannerShown(adUnitId)) shownBanners.push_back(adUnitId);
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    std::erase(shownBanners, adUnitId);
}

bool MaxSdk::IsBannerShown(const std::string& adUnitId) const {
    return std::find(shownBanners.begin(), shownBanners.end(), adUnitId) != shownBanners.end();
}

}  // namespace sdk::applovin
