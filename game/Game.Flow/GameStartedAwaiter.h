#pragma once
// Runs actions now, or as soon as the game scene has been loaded.
#include <functional>
#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/signals/SignalBus.h"
#include "framework/Core/IGameStartedAwaiter.h"

namespace game {

class GameStartedAwaiter : public corvela::IGameStartedAwaiter, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::TypeList<corvela::IGameStartedAwaiter, engine::di::IInitializable>;
    static auto Inject() { return engine::di::Members(&GameStartedAwaiter::signalBus); }

    /// Subscribes to GameSceneLoaded.
    void Initialize() override;
    /// Runs `action` at once when the game has started, otherwise queues it.
    void ExecuteAfterGameStarted(std::function<void()> action) override;
    bool GameStarted() const { return gameStarted; }

private:
    void OnGameSceneLoaded();

    std::shared_ptr<engine::SignalBus> signalBus;
    std::vector<std::function<void()>> actions;
    bool gameStarted = false;
};

}  // namespace game
