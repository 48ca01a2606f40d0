/*
 * Binds the splash service and the game-started awaiter as singletons, declares the
 * GameSceneLoaded signal and ties StartApp to an ordered chain of commands. The chain's
 * GameSceneLoaded step sits between the switch to the game and the removal of the splash. When
 * that signal fires, the awaiter runs the actions queued so far.
 */
#include "game/Game.Flow/GameFlowInstaller.h"

#include "framework/Commands/BindSignalCommandToBinder.h"
#include "framework/Commands/SignalWrapper.h"
#include "framework/Core/StartApp.h"
#include "framework/Core/StartModulesCommand.h"
#include "framework/Saves/StartProcessingSavesCommand.h"
#include "framework/Saves/TryUnblockSavesCommand.h"
#include "framework/Saves/WaitAndApplySaveCommand.h"
#include "game/Game.Flow/FlowCommands.h"
#include "game/Game.Flow/GameStartedAwaiter.h"
#include "game/Game.Flow/Scenes.h"

namespace game {

void GameFlowInstaller::InstallBindings() {
    auto& c = *Container;
    c.Bind<ISplash>().To<Splash>().AsSingle();
    // One instance answers for IGameStartedAwaiter, IInitializable and its own type, so code that
    // queues actions and the signal handler share one queue.
    c.BindInterfacesAndSelfTo<GameStartedAwaiter>().AsSingle();
    c.Resolve<engine::SignalBus>()->DeclareSignal<GameSceneLoaded>();
    // Slots of modules that are not part of this build yet stay out of the sequence.
    corvela::BindSignalToCommand<corvela::StartApp>(c)
        .To<InitSplashCommand>()
        .To<corvela::StartProcessingSavesCommand>()
        .To<corvela::StartModulesCommand>()
        .To<corvela::WaitAndApplySaveCommand>()
        .To<corvela::TryUnblockSavesCommand>()
        .To<SwitchToGameCommand>()
        .To<corvela::SignalWrapper<GameSceneLoaded>>()
        .To<RemoveSplashCommand>();
}

}  // namespace game
