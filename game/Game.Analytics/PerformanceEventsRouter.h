#pragma once
// Reports the frame-time statistics of each measuring window.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Analytics/AnalyticEventsRouter.h"

namespace game {

/// Turns FPSAnalyzed into the event "FPS" tagged "firebase". Main thread.
class PerformanceEventsRouter final : public corvela::AnalyticEventsRouter {
public:
    using Interfaces = engine::di::TypeList<engine::di::IInitializable>;
    static auto Inject() {
        return engine::di::Members(&PerformanceEventsRouter::Analytics, &PerformanceEventsRouter::signalBus);
    }

protected:
    void Subscribe() override;
    void Unsubscribe() override { subscription.Reset(); }

private:
    std::shared_ptr<engine::SignalBus> signalBus;
    engine::Subscription subscription;
};

}  // namespace game
