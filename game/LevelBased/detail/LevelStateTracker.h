#pragma once
// Follows the level signals and turns them into one current state with a change notification.
#include <memory>
#include <vector>

#include "ILevelStateProvider.h"
#include "engine/core/Event.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/signals/SignalBus.h"

namespace game {

/// Subscribes to the level signals when the container initializes it. Main thread only.
class LevelStateTracker final : public ILevelStateProvider, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::TypeList<ILevelStateProvider, engine::di::IInitializable>;
    static auto Inject() { return engine::di::Members(&LevelStateTracker::signalBus); }

    void Initialize() override;
    LevelState CurrentState() const override { return currentState; }
    /// The state before the last setting (equal to CurrentState() after a repeated one).
    LevelState PreviousState() const { return previousState; }
    engine::Subscription SubscribeLevelStateChanged(
        std::function<void(LevelState, LevelState)> handler) override {
        return levelStateChanged.Subscribe(std::move(handler));
    }

private:
    void SetState(LevelState state);

    std::shared_ptr<engine::SignalBus> signalBus;
    LevelState currentState = LevelState::None;
    LevelState previousState = LevelState::None;
    engine::Event<LevelState, LevelState> levelStateChanged;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
