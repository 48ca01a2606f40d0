/*
 * Wires each level signal to the ordered list of commands it runs, and so defines the route
 * between home, play and the end of a level. Many lists contain a SignalWrapper step naming
 * another signal bound here, which is how one stage leads to the next: SwitchingToGame leads to
 * LevelStarted, and LevelCompleted, LevelFailed and LevelRestarting lead back to SwitchingToHome.
 * The order of the To calls is the order of the steps, so moving a line changes the game flow.
 */
#include "game/LevelFlow/LevelFlowTable.h"

#include "engine/di/Container.h"
#include "framework/Commands/BindSignalCommandToBinder.h"
#include "framework/Commands/SignalWrapper.h"
#include "game/Game.Flow/FlowCommands.h"
#include "game/Gameplay/CameraCommands.h"
#include "game/Gameplay/DrowselCommands.h"
#include "game/Gameplay/ShowAdCommands.h"
#include "game/LevelBased/LevelCommands.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/Windows/GameWindow.h"
#include "game/LevelBased/Windows/HomeWindow.h"
#include "game/LevelBased/Windows/LevelCompletedWindow.h"
#include "game/LevelBased/Windows/LevelFailedWindow.h"
#include "game/LevelBased/Windows/ReviveCommand.h"
#include "game/LevelBased/Windows/WindowCommands.h"

namespace game {

void BindLevelFlowTable(engine::di::Container& c) {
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
    // The route around the home window: the level is prepared and its view initialized as for
    // home, but the list goes on to SwitchingToGame with no camera switch or HomeWindow.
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
    // This list ends with the completed window and does not name LevelCompleted, so that signal
    // has to come from elsewhere.
    BindSignalToCommand<LevelCompleting>(c)
        .To<SpawnParticlesCommand>()
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitAfterLevelCompletingCommand>()
        .To<SwitchToEndCamera>()
        .To<WindowDestructionWrapper<GameWindow>>()
        .To<WindowCreationWrapper<LevelCompletedWindow>>();
    // Moving to the next level has to come before SwitchingToHome, whose list prepares the current
    // level. The LevelFailed and LevelRestarting lists have no such step, so they do not advance
    // the level here.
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
    // Shared by the completing, failing and restarting lists, so input is switched off in one
    // place however a level ends.
    BindSignalToCommand<LevelEnding>(c).To<DisableInputCommand>();
    BindSignalToCommand<LevelRestarting>(c)
        .To<SignalWrapper<LevelEnding>>()
        .To<WaitFrameCommand>()
        .To<WindowDestructionWrapper<GameWindow>>()
        .To<SignalWrapper<SwitchingToHome>>();
}

// Only wraps the binding function; nothing is bound until the holder of the table calls it with a
// container.
std::shared_ptr<LevelFlowTable> DrowselLevelFlowTable() {
    return std::make_shared<LevelFlowTable>(LevelFlowTable{&BindLevelFlowTable});
}

}  // namespace game
