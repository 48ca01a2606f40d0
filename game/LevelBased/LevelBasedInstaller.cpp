#include "game/LevelBased/LevelBasedInstaller.h"

#include "engine/di/SceneBindings.h"
#include "engine/signals/SignalBus.h"
#include "framework/Input/HotKeyDebug.h"
#include "game/Game.Flow/Scenes.h"
#include "game/LevelBased/LevelConfigsValidator.h"
#include "game/LevelBased/LevelDebugActions.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/PauseTracker.h"
#include "game/LevelBased/PrefabLevelsValidator.h"
#include "game/LevelBased/detail/LevelConfigProvider.h"
#include "game/LevelBased/detail/LevelProvider.h"
#include "game/LevelBased/detail/LevelStateTracker.h"
#include "game/LevelBased/detail/PerFrameTicker.h"
#include "game/LevelBased/detail/PrefabLevelBuilder.h"
#include "game/LevelBased/detail/TimeCounter.h"
#include "game/LevelBased/detail/TimeCounterController.h"

namespace game {

namespace {

/// Registers the testers' level hot keys with the hot-key service, when the input module bound one.
class LevelBasedInitializer final : public corvela::InjectedModuleInitializer<LevelBasedInitializer> {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&LevelBasedInitializer::hotKeys));
    }
    void Prepare() override {
        if (!hotKeys) return;
        hotKeys->RegisterAction(std::make_shared<LevelCompleteAction>());
        hotKeys->RegisterAction(std::make_shared<LevelFailAction>());
        hotKeys->RegisterAction(std::make_shared<LevelRestartAction>());
    }

private:
    std::shared_ptr<orvane::IHotKeyDebug> hotKeys;
};

}  // namespace

std::shared_ptr<corvela::IModuleInitializer> LevelBasedInstaller::ModuleInitializer() {
    return std::make_shared<LevelBasedInitializer>();
}

void LevelBasedInstaller::InstallBindings() {
    auto& c = *Container;

    c.Bind<ILevelBuilder>().To<PrefabLevelBuilder>().AsSingle();
    c.BindInterfacesAndSelfTo<LevelProvider>().AsSingle();
    c.Bind<ILevelConfigProvider>().To<LevelConfigProvider>().AsSingle();
    c.Bind<ILevelsValidator>().To<PrefabLevelsValidator>().AsSingle();
    c.Bind<corvela::IConfigValidator>().To<LevelConfigsValidator>().AsSingle();
    c.BindInterfacesAndSelfTo<LevelStateTracker>().AsSingle();
    c.BindInterfacesAndSelfTo<TimeCounterController>().AsSingle();
    c.Bind<PerFrameTicker>().AsSingle();
    c.Bind<ITimeCounter>()
        .FromMethod<TimeCounter>([](engine::di::Container& container) {
            return TimeCounter::Create(*container.Resolve<PerFrameTicker>());
        })
        .AsTransient();

    // The gameplay module owns the pause tracker; until it exists the level flow binds the one it needs.
    if (!c.HasBinding<PauseTracker>()) {
        c.Bind<PauseTracker>()
            .FromMethod<PauseTracker>(engine::di::NewComponentOnNewGameObject<PauseTracker>())
            .AsSingle();
    }
    // Until a configuration module binds the level configs, they come from the packaged backup.
    if (!c.HasBinding<LevelBasedConfigs>()) {
        c.Bind<LevelBasedConfigs>()
            .FromMethod<LevelBasedConfigs>([](engine::di::Container& container) {
                auto resources = container.TryResolve<engine::Resources>();
                return LoadPackagedLevelBasedConfigs(resources ? *resources
                                                               : *std::make_shared<engine::Resources>());
            })
            .AsSingle();
    }

    auto bus = c.Resolve<engine::SignalBus>();
    bus->DeclareSignal<SwitchingToHome>();
    bus->DeclareSignal<PrepareLevel>();
    bus->DeclareSignal<LevelReadyToStart>();
    bus->DeclareSignal<SkippingHome>();
    bus->DeclareSignal<SwitchingToGame>();
    bus->DeclareSignal<LevelStarted>();
    bus->DeclareSignal<LevelCompleting>();
    bus->DeclareSignal<LevelCompleted>();
    bus->DeclareSignal<ProcessFail>();
    bus->DeclareSignal<LevelRestarting>();
    bus->DeclareSignal<LevelFailing>();
    bus->DeclareSignal<LevelFailed>();
    bus->DeclareSignal<LevelEnding>();
    bus->DeclareSignal<LevelEnded>();

    // The signal → commands table names the commands of modules above this one; whoever composes the game
    // binds it (game/LevelFlow), and a level world without it runs no sequences.
    if (auto table = c.TryResolve<LevelFlowTable>()) table->bind(c);
}

}  // namespace game
