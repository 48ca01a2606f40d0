#include "game/Game.Flow/GameStartedAwaiter.h"

#include "game/Game.Flow/Scenes.h"

namespace game {

void GameStartedAwaiter::Initialize() {
    signalBus->Subscribe<GameSceneLoaded>([this](const GameSceneLoaded&) { OnGameSceneLoaded(); });
}

void GameStartedAwaiter::ExecuteAfterGameStarted(std::function<void()> action) {
    if (gameStarted) {
        action();
    } else {
        actions.push_back(std::move(action));
    }
}

void GameStartedAwaiter::OnGameSceneLoaded() {
    gameStarted = true;
    // A failing action propagates to the firer; the queue then stays as it was.
    for (auto& action : actions) action();
    actions.clear();
}

}  // namespace game
