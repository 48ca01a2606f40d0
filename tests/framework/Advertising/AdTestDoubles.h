/*
 * Tests use these classes to decide by hand what time it is, which ads are available and how a
 * show ends. A show call on the scripted provider records its kind and placement, opens a
 * completion source and returns its task, which the test later completes with Finish() or Fail().
 * The scripted advertiser passes its shows to a provider of its own, so they are answered through
 * its `provider` field. There is one pending slot, so a show should be answered before the next
 * one starts.
 */
#pragma once
// Small stand-ins around the advertiser: a clock the test moves, a provider whose shows the test answers,
// sounds that only remember whether they are muted, and an advertiser the level flow can ask.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Event.h"
#include "framework/Advertising/IAdProvider.h"
#include "framework/Advertising/IAdvertiser.h"
#include "framework/Advertising/ITimeProvider.h"
#include "framework/Sounds/ISounds.h"

namespace ads_test {

class ManualClock final : public corvela::ITimeProvider {
public:
    std::chrono::system_clock::time_point CurrentTime() const override { return now; }
    // The cast truncates to the system clock's tick, so whole seconds such as 29 or 3600 are added
    // exactly.
    void Advance(double seconds) {
        now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
    }
    // A fixed start, 490560 hours after the clock's epoch, keeps every run the same.
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56);
};

/// Every show stays pending until the test answers it with Finish().
class ScriptedAdProvider final : public corvela::IAdProvider {
public:
    void Start() override { ++starts; }
    bool HasRewardedVideos() const override { return rewarded; }
    bool HasInterstitialVideos() const override { return interstitial; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return rewarded; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return interstitial; }
    engine::Subscription RewardedAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return rewardedChanged.Subscribe(std::move(handler));
    }
    engine::Subscription InterstitialAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return interstitialChanged.Subscribe(std::move(handler));
    }
    engine::Task<corvela::AdWatchResult> ShowInterstitialAd(const std::string& placement) override {
        return Show("interstitial " + placement);
    }
    engine::Task<corvela::AdWatchResult> ShowRewardedAd(const std::string& placement) override {
        return Show("rewarded " + placement);
    }
    void HideBanner() override { ++bannerHides; }

    // The source is copied out and the slot emptied before the result is set, because setting it
    // can run the waiting code at once. If that code starts another show, a later reset would
    // throw the new show away. A show must be pending: the optional is dereferenced unchecked.
    void Finish(corvela::AdWatchResult result) {
        auto done = *pending;
        pending.reset();
        done.TrySetResult(result);
    }
    // Keeps the order and the precondition of Finish(), but the awaiting code sees an exception
    // instead of a result.
    void Fail() {
        auto done = *pending;
        pending.reset();
        done.TrySetException(std::make_exception_ptr(std::runtime_error("the provider broke")));
    }

    // Changing a flag raises no event; a test that wants one raises rewardedChanged or
    // interstitialChanged itself.
    bool rewarded = true;
    bool interstitial = true;
    int starts = 0;
    int bannerHides = 0;
    std::vector<std::string> shows;
    // Empty between shows, which also tells a test whether a call reached the provider at all.
    std::optional<engine::TaskCompletionSource<corvela::AdWatchResult>> pending;
    engine::Event<bool> rewardedChanged;
    engine::Event<bool> interstitialChanged;

private:
    // Both kinds share one list, so their order is kept: a rewarded show for "Revive" is stored as
    // "rewarded Revive".
    engine::Task<corvela::AdWatchResult> Show(std::string what) {
        shows.push_back(std::move(what));
        pending.emplace();
        return pending->GetTask();
    }
};

/// Remembers whether the game is muted; plays nothing.
class MuteRecordingSounds final : public corvela::ISounds {
public:
    bool SoundsEnabled() const override { return true; }
    void SetSoundsEnabled(bool) override {}
    bool MusicEnabled() const override { return true; }
    void SetMusicEnabled(bool) override {}
    void PlayTheme(std::shared_ptr<const engine::AudioClip>, float) override {}
    void PlaySound(std::shared_ptr<const engine::AudioClip>, float, float, float, float) override {}
    // A flag, not a count: one Unmute() undoes any number of Mute() calls.
    void Mute() override { muted = true; }
    void Unmute() override { muted = false; }
    bool IsMuted() const override { return muted; }
    void ApplySettings(bool, bool) override {}
    bool muted = false;
};

/// What the level flow asks; `allow` decides, shows stay pending until Finish().
class ScriptedAdvertiser final : public corvela::IAdvertiser {
public:
    bool HasRewardedVideos() const override { return allow; }
    bool HasInterstitialVideos() const override { return allow; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return allow; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return allow; }
    // Only this overload records the question, as in "LevelCompleted 3"; `asked` is mutable
    // because the query is const.
    bool HasInterstitialAndNotCapped(const std::string& placement, std::int32_t level) const override {
        asked.push_back(placement + " " + std::to_string(level));
        return allow;
    }
    // Both kinds subscribe to the same event, so raising `changed` reaches the handlers of both.
    engine::Subscription RewardedAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return changed.Subscribe(std::move(handler));
    }
    engine::Subscription InterstitialAdAvailabilityChanged(std::function<void(bool)> handler) override {
        return changed.Subscribe(std::move(handler));
    }
    // `allow` is not consulted here, so a show starts even while the queries answer false.
    engine::Task<corvela::AdWatchResult> ShowInterstitialAd(const std::string& placement) override {
        return provider.ShowInterstitialAd(placement);
    }
    engine::Task<corvela::AdWatchResult> ShowRewardedAd(const std::string& placement) override {
        return provider.ShowRewardedAd(placement);
    }
    void HideBanner() override {}

    bool allow = false;
    mutable std::vector<std::string> asked;
    ScriptedAdProvider provider;
    engine::Event<bool> changed;
};

}  // namespace ads_test
