#include "game/Game.Analytics/GameAnalyticsEventRouter.h"

#include "game/Game.Analytics/Parameters.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {
namespace {
constexpr const char* Tag = "firebase";
}

void GameAnalyticsEventRouter::Subscribe() {
    auto& bus = *signalBus;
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
}

void GameAnalyticsEventRouter::SendLevelEnded(const char* result) {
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
