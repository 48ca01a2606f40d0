#pragma once
// Reports level starts and ends (and shown advertisements) to the analytics platforms.
#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Analytics/AnalyticEventsRouter.h"
#include "game/LevelBased/ILevelProvider.h"
#include "game/LevelBased/ITimeCounterController.h"

namespace game {

/// Every event carries the tag "firebase"; the level number is read when the event is sent. Main thread.
class GameAnalyticsEventRouter final : public corvela::AnalyticEventsRouter {
public:
    using Interfaces = engine::di::TypeList<engine::di::IInitializable>;
    static auto Inject() {
        return engine::di::Members(
            &GameAnalyticsEventRouter::Analytics, &GameAnalyticsEventRouter::LevelProvider,
            &GameAnalyticsEventRouter::TimeCounterController, &GameAnalyticsEventRouter::signalBus);
    }

    std::shared_ptr<ILevelProvider> LevelProvider;
    std::shared_ptr<ITimeCounterController> TimeCounterController;

protected:
    void Subscribe() override;
    void Unsubscribe() override { subscriptions.clear(); }

private:
    void SendLevelEnded(const char* result);
    void SendAdShown(const std::string& placement);

    std::shared_ptr<engine::SignalBus> signalBus;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
