/*
 * Turns level and advertisement signals into analytics events. Subscribe puts one handler per
 * signal type on the bus; both level endings go through SendLevelEnded and both advertisement
 * kinds through SendAdShown, so each pair shares one event layout. Nothing is stored between
 * signals: the level number and the two time counters are read while the handler runs, so they
 * must still describe the level in question when the signal is fired.
 */
#include "game/Game.Analytics/GameAnalyticsEventRouter.h"

#include "framework/Advertising/AdvertisingSignals.h"
#include "game/Game.Analytics/Parameters.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {
namespace {
constexpr const char* Tag = "firebase";
}

void GameAnalyticsEventRouter::Subscribe() {
    auto& bus = *signalBus;
    // Each handle is kept in `subscriptions` because Unsubscribe ends the handlers by clearing
    // that vector; the handlers capture `this` and must not outlive the router.
    subscriptions.push_back(bus.SubscribeScoped<LevelStarted>([this](const LevelStarted&) {
        Analytics->TrackGameEventWithTag(
            Tag, "LevelStarted",
            Parameters::Value().Add("level", LevelProvider->CurrentLevelNumber()).Dictionary());
    }));
    // A revived level fires neither of these until it really ends, so it reports one end only.
    subscriptions.push_back(
        bus.SubscribeScoped<LevelCompleting>([this](const LevelCompleting&) { SendLevelEnded("win"); }));
    subscriptions.push_back(
        bus.SubscribeScoped<LevelFailing>([this](const LevelFailing&) { SendLevelEnded("loose"); }));
    // Both kinds report one event name whatever the result; the placement tells them apart.
    subscriptions.push_back(bus.SubscribeScoped<corvela::InterstitialAdWatched>(
        [this](const corvela::InterstitialAdWatched& s) { SendAdShown(s.placement); }));
    subscriptions.push_back(bus.SubscribeScoped<corvela::RewardedAdWatched>(
        [this](const corvela::RewardedAdWatched& s) { SendAdShown(s.placement); }));
}

void GameAnalyticsEventRouter::SendLevelEnded(const char* result) {
    // Add returns an lvalue reference, so the chain ends in the const& overload of Dictionary: the
    // argument refers into the temporary builder, which lives until this full expression ends.
    Analytics->TrackGameEventWithTag(Tag, "LevelEnded",
                                     Parameters::Value()
                                         .Add("level", LevelProvider->CurrentLevelNumber())
                                         .Add("result", result)
                                         .Add("playTime", TimeCounterController->GamePlayTimeCounter().Time())
                                         .Add("totalTime", TimeCounterController->TotalTimeCounter().Time())
                                         .Dictionary());
}

void GameAnalyticsEventRouter::SendAdShown(const std::string& placement) {
    Analytics->TrackGameEventWithTag(Tag, "ShowAdInt",
                                     Parameters::Value()
                                         .Add("level", LevelProvider->CurrentLevelNumber())
                                         .Add("placement", placement)
                                         .Dictionary());
}

}  // namespace game
