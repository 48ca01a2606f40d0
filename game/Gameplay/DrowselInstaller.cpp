/*
 * Registers the gameplay's services, settings, signals and commands in the dependency container.
 * Sounds, the pause tracker and the configs depend on what is already bound, so this installer
 * works both inside the full game and in a smaller context. Two signal bindings drive the flow:
 * the loaded game scene leads to the switch to home, and every awakening runs the win check.
 */
#include "game/Gameplay/DrowselInstaller.h"
#include "framework/Sounds/BindGameSounds.h"

#include "engine/di/SceneBindings.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "framework/Commands/BindSignalCommandToBinder.h"
#include "framework/Commands/SignalWrapper.h"
#include "framework/Configs/Parser.h"
#include "framework/Core/FromResourceSettings.h"
#include "framework/Sounds/ISounds.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Game.Flow/Scenes.h"
#include "game/Gameplay/DrowselCommands.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/ObjectThrowHandlerSettings.h"
#include "game/Gameplay/PickableSpawner.h"
#include "game/Gameplay/detail/ApplicableProgressPointsProvider.h"
#include "game/Gameplay/detail/CharacterProgress.h"
#include "game/Gameplay/detail/DrowselGameSounds.h"
#include "game/Gameplay/detail/DrowselSoundSettings.h"
#include "game/Gameplay/detail/InfluenceableSettings.h"
#include "game/Gameplay/detail/InteractablesFactory.h"
#include "game/Gameplay/detail/InteractionCompatibilityChecker.h"
#include "game/Gameplay/detail/LevelViewProvider.h"
#include "game/Gameplay/detail/PickableObjectsInfoSettings.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/PauseTracker.h"

namespace game {

// The module has no start-up work of its own, so it returns the empty initializer.
std::shared_ptr<corvela::IModuleInitializer> DrowselInstaller::ModuleInitializer() {
    return std::make_shared<corvela::EmptyModuleInitializer>();
}

// Builds the whole config object from JSON texts among the packaged resources, one text per
// section. All sections are read in one go, so the first request for the configs pays for the full
// load.
std::shared_ptr<DrowselConfigs> LoadPackagedDrowselConfigs(engine::Resources& resources) {
    const corvela::Parser parser;
    auto configs = std::make_shared<DrowselConfigs>();
    // The paths are resource names, so renaming an asset means changing its path here too.
    configs->ApplicableObjectsSettings = parser.ParseJson<ApplicableObjectsSettingsConfig>(
        resources.LoadText("Configs/applicable_objects_settings_config"));
    configs->CharacterSettingsConfig =
        parser.ParseJson<CharacterSettingsConfig>(resources.LoadText("Configs/character_settings_config"));
    configs->ObjectsRespawnConfig =
        parser.ParseJson<ObjectsRespawnConfig>(resources.LoadText("Configs/objects_respawn_delay"));
    configs->LevelScoreProgressConfig =
        parser.ParseJson<LevelScoreProgressConfig>(resources.LoadText("Configs/score_increase"));
    configs->GameTimerConfig = parser.ParseJson<GameTimerConfig>(resources.LoadText("Configs/timer_config"));
    configs->CharacterTimerConfig =
        parser.ParseJson<CharacterTimerConfig>(resources.LoadText("Configs/character_timer_settings"));
    return configs;
}

// The HasBinding checks see only what is bound at this moment, so a module that brings its own
// sounds, pause tracker or configs has to install before this one.
void DrowselInstaller::InstallBindings() {
    auto& c = *Container;

    // 1. The game's sounds, when the sound module is part of this context (level tests run without it).
    if (c.HasBinding<corvela::ISounds>()) corvela::BindGameSounds<DrowselGameSounds>(c);

    // 2. Settings assets.
    corvela::FromResourceSettings<InteractionCompatibilitySettings>(c);
    corvela::FromResourceSettings<PickableObjectsInfoSettings>(c);
    corvela::FromResourceSettings<PickableObjectsForLevelTypeSettings>(c);
    corvela::FromResourceSettings<InfluenceableSettings>(c);
    corvela::FromResourceSettings<ObjectThrowHandlerSettings>(c);
    // Bound whether or not the sound module is present; only the sounds object above depends on
    // that check.
    corvela::FromResourceSettings<DrowselSoundSettings>(c);

    // 3-6.
    c.Bind<ApplicableProgressPointsProvider>().AsSingle();
    // NonLazy has it created together with the container instead of at the first request for it.
    c.Bind<InteractionCompatibilityChecker>().AsSingle().NonLazy();
    // The level flow binds the tracker itself when it installs without this module (it installs first).
    if (!c.HasBinding<PauseTracker>()) {
        // The tracker is a scene component, so it is created on a new game object of its own
        // rather than by a plain constructor call.
        c.Bind<PauseTracker>()
            .FromMethod<PauseTracker>(engine::di::NewComponentOnNewGameObject<PauseTracker>())
            .AsSingle();
    }
    // A single instance is essential here: the view that one command looks up must be the one the
    // other commands, the win check and the sounds get back.
    c.Bind<ILevelViewProvider>().To<LevelViewProvider>().AsSingle();

    // 7. Enters the level loop once the game scene is there.
    corvela::BindSignalToCommand<GameSceneLoaded>(c).To<corvela::SignalWrapper<SwitchingToHome>>();

    // 8-10.
    c.Bind<CharacterProgress>().AsTransient();
    // Callers ask for the interface, and AsSingle makes them share one factory, unlike
    // CharacterProgress above, which is created anew for each request.
    c.Bind<IInteractablesFactory>().To<InteractablesFactory>().AsSingle().NonLazy();
    c.Bind<PickableSpawner>().AsSingle().NonLazy();

    // Until a configuration module binds the gameplay configs, they come from the packaged backup.
    if (!c.HasBinding<DrowselConfigs>()) {
        // The method runs when the configs are first requested, not during installation, and
        // AsSingle keeps the result, so the files are parsed once.
        c.Bind<DrowselConfigs>()
            .FromMethod<DrowselConfigs>([](engine::di::Container& container) {
                auto resources = container.TryResolve<engine::Resources>();
                // Without bound resources a temporary object is used. It lives until the end of
                // this return statement, long enough for the load, and the configs returned do not
                // refer to it.
                return LoadPackagedDrowselConfigs(resources ? *resources
                                                            : *std::make_shared<engine::Resources>());
            })
            .AsSingle();
    }

    // 11-12.
    auto bus = c.Resolve<engine::SignalBus>();
    // Both signals are declared on the bus before the win check is bound to the first of them, so
    // keep this order. The bus itself must already be bound when this installer runs, since it is
    // resolved right here.
    bus->DeclareSignal<CharacterAwakened>();
    bus->DeclareSignal<CharacterFallAsleep>();
    // Falling asleep needs no check, because it can only move the level away from a win.
    corvela::BindSignalToCommand<CharacterAwakened>(c).To<LevelWinCheck>();
}

}  // namespace game
