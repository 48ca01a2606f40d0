#pragma once
// Starts and freezes the gameplay stopwatch on the level signals; starts the total stopwatch at start-up.
#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/signals/SignalBus.h"
#include "game/LevelBased/ITimeCounterController.h"

namespace game {

/// Subscribes when the container initializes it. Main thread only.
class TimeCounterController final : public ITimeCounterController, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::TypeList<ITimeCounterController, engine::di::IInitializable>;
    static auto Inject() {
        return engine::di::Members(&TimeCounterController::signalBus,
                                   &TimeCounterController::gamePlayTimeCounter,
                                   &TimeCounterController::totalTimeCounter);
    }

    void Initialize() override;
    ITimeCounter& GamePlayTimeCounter() override { return *gamePlayTimeCounter; }
    ITimeCounter& TotalTimeCounter() override { return *totalTimeCounter; }

private:
    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<ITimeCounter> gamePlayTimeCounter;
    std::shared_ptr<ITimeCounter> totalTimeCounter;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
