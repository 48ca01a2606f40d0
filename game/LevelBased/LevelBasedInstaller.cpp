#include "game/LevelBased/LevelBasedInstaller.h"

#include "engine/di/SceneBindings.h"
#include "engine/signals/SignalBus.h"
#include "framework/Commands/BindSignalCommandToBinder.h"
#include "framework/Commands/SignalWrapper.h"
#include "framework/Configs/Parser.h"
#include "framework/Input/HotKeyDebug.h"
#include "game/Game.Flow/FlowCommands.h"
#include "game/Game.Flow/Scenes.h"
#include "game/Gameplay/CameraCommands.h"
#include "game/Gameplay/DrowselCommands.h"
#include "game/Gameplay/PauseTracker.h"
#include "game/Gameplay/ShowAdCommands.h"
#include "game/LevelBased/LevelCommands.h"
#include "game/LevelBased/LevelConfigProvider.h"
#include "game/LevelBased/LevelConfigsValidator.h"
#include "game/LevelBased/LevelDebugActions.h"
#include "game/LevelBased/LevelProvider.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/LevelStateTracker.h"
#include "game/LevelBased/PerFrameTicker.h"
#include "game/LevelBased/PrefabLevelBuilder.h"
#include "game/LevelBased/PrefabLevelsValidator.h"
#include "game/LevelBased/ReviveCommand.h"
#include "game/LevelBased/TimeCounter.h"
#include "game/LevelBased/TimeCounterController.h"
#include "game/LevelBased/Windows/GameWindow.h"
#include "game/LevelBased/Windows/HomeWindow.h"
#include "game/LevelBased/Windows/LevelCompletedWindow.h"
#include "game/LevelBased/Windows/LevelFailedWindow.h"
#include "game/LevelBased/Windows/WindowCommands.h"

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

std::shared_ptr<LevelBasedConfigs> LoadPackagedLevelBasedConfigs(engine::Resources& resources) {
    const corvela::Parser parser;
    auto configs = std::make_shared<LevelBasedConfigs>();
    configs->LevelsOrder = parser.ParseJson<StraightLevelsOrder>(resources.LoadText("Configs/levels_order"));
    configs->LevelSettings = parser.ParseJson<LevelSettings>(resources.LoadText("Configs/levels_settings"));
    for (const auto& asset : resources.ListTexts("Configs")) {
        if (!asset.name.starts_with("level_")) continue;
        auto part = parser.ParseJson<std::vector<LevelConfig>>(asset.text);
        configs->LevelConfigs.insert(configs->LevelConfigs.end(), part.begin(), part.end());
    }
    return configs;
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

    // Commands of modules not built yet (revive) join their slots when those modules land; signals
    // whose sequences hold nothing else yet stay unbound.
    using corvela::BindSignalToCommand;
    using corvela::SignalWrapper;
    // The flow table, in its order; the revive slots join with their module.
    BindSignalToCommand<SwitchingToHome>(c)
        .To<DisableInputCommand>()
        .To<PrepareCurrentLevelCommand>()
        .To<WaitFrameCommand>()
        .To<SwitchToHomeCamera>()
        .To<InitializeLevelViewCommand>()
        .To<WindowCreationWrapper<HomeWindow>>();
    BindSignalToCommand<PrepareLevel>(c)
        .To<WaitFrameCommand>()
        .To<LoadLevelCommand>()
        .To<PrepareLevelViewCommand>();
    BindSignalToCommand<SkippingHome>(c)
        .To<PrepareCurrentLevelCommand>()
        .To<InitializeLevelViewCommand>()
        .To<SignalWrapper<SwitchingToGame>>();
    BindSignalToCommand<SwitchingToGame>(c).To<WaitFrameCommand>().To<SignalWrapper<LevelStarted>>();
    BindSignalToCommand<LevelStarted>(c)
        .To<WindowCreationWrapper<GameWindow>>()
        .To<SwitchToGameCamera>()
        .To<StartLevelCommand>()
        .To<EnableInputCommand>()
        .To<StartGameEntitiesCommand>();
    BindSignalToCommand<LevelCompleting>(c)
        .To<SpawnParticlesCommand>()
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitAfterLevelCompletingCommand>()
        .To<SwitchToEndCamera>()
        .To<WindowDestructionWrapper<GameWindow>>()
        .To<WindowCreationWrapper<LevelCompletedWindow>>();
    BindSignalToCommand<LevelCompleted>(c)
        .To<ShowLevelCompletedAdCommand>()
        .To<MoveToNextLevelCommand>()
        .To<SignalWrapper<LevelEnded>>()
        .To<SignalWrapper<SwitchingToHome>>();
    BindSignalToCommand<ProcessFail>(c).To<ReviveCommand>().To<SignalWrapper<LevelFailing>>();
    BindSignalToCommand<LevelFailing>(c)
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitAfterLevelFailingCommand>()
        .To<WindowDestructionWrapper<GameWindow>>()
        .To<WindowCreationWrapper<LevelFailedWindow>>();
    BindSignalToCommand<LevelFailed>(c)
        .To<ShowLevelFailedAdCommand>()
        .To<SignalWrapper<LevelEnded>>()
        .To<SignalWrapper<SwitchingToHome>>();
    BindSignalToCommand<LevelEnding>(c).To<DisableInputCommand>();
    BindSignalToCommand<LevelRestarting>(c)
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitFrameCommand>()
        .To<WindowDestructionWrapper<GameWindow>>()
        .To<SignalWrapper<SwitchingToHome>>();
}

}  // namespace game
