/*
 * Binds the two event routers as single instances and makes FPSCounter available to content and
 * injection.
 */
#include "game/Game.Analytics/GameAnalyticsInstaller.h"

#include "engine/di/ComponentInjectors.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/signals/SignalBus.h"
#include "game/Game.Analytics/FPSAnalyzed.h"
#include "game/Game.Analytics/FPSCounter.h"
#include "game/Game.Analytics/GameAnalyticsEventRouter.h"
#include "game/Game.Analytics/PerformanceEventsRouter.h"

namespace game {

void GameAnalyticsInstaller::InstallBindings() {
    auto& c = *Container;
    c.BindInterfacesTo<GameAnalyticsEventRouter>().AsSingle();
    c.BindInterfacesTo<PerformanceEventsRouter>().AsSingle();
    // The bus is resolved during installation, so it must be bound before this module installs;
    // FPSCounter fires this signal and PerformanceEventsRouter subscribes to it.
    c.Resolve<engine::SignalBus>()->DeclareSignal<FPSAnalyzed>();
}

void RegisterGameAnalyticsContent(engine::ComponentRegistry& registry) {
    registry.Register<FPSCounter>("FPSCounter").Field("framesCount", &FPSCounter::framesCount);
    engine::di::ComponentInjectors::Register<FPSCounter>();
}

}  // namespace game
