#pragma once
// The level flow's own commands: loading the level's area, preparing the current level, advancing, and
// the waits after a level's end.
#include <memory>

#include "detail/LevelProvider.h"
#include "engine/di/Inject.h"
#include "engine/di/Lazy.h"
#include "engine/signals/SignalBus.h"
#include "framework/Commands/Command.h"
#include "game/Configs/LevelBasedConfigs.h"
#include "game/LevelBased/ILevelProvider.h"
#include "game/LevelBased/Level.h"
#include "game/LevelBased/PauseTracker.h"
#include "game/LevelBased/PrefabLevelParent.h"

namespace game {

/// Logs the level, puts its area in place and fires LevelReadyToStart; completes at once. The level comes
/// from the signal; the level parent is looked up when the command runs (it is a scene view).
class LoadLevelCommand final : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(&LoadLevelCommand::level,
                                   engine::di::Optional(&LoadLevelCommand::levelParent),
                                   &LoadLevelCommand::signalBus);
    }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<Level> level;
    engine::di::Lazy<PrefabLevelParent> levelParent;
    std::shared_ptr<engine::SignalBus> signalBus;
};

/// Fires PrepareLevel with the current level and holds its sequence until the next LevelReadyToStart.
class PrepareCurrentLevelCommand final : public corvela::LockableCommand {
public:
    static auto Inject() {
        return engine::di::Members(&PrepareCurrentLevelCommand::levelProvider,
                                   &PrepareCurrentLevelCommand::signalBus);
    }

protected:
    void ExecuteBody() override;

private:
    std::shared_ptr<LevelProvider> levelProvider;
    std::shared_ptr<engine::SignalBus> signalBus;
    engine::Connection readySubscription;
};

/// Advances the level number by one (which schedules a save); completes at once.
class MoveToNextLevelCommand final : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&MoveToNextLevelCommand::levelProvider); }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<ILevelProvider> levelProvider;
};

/// Waits `Seconds()` (truncated to whole milliseconds); fails with a cancellation when the application
/// begins quitting during the wait.
class WaitAfterLevelEndingCommand : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(&WaitAfterLevelEndingCommand::levelBasedConfigs,
                                   &WaitAfterLevelEndingCommand::pauseTracker);
    }
    engine::Task<> Execute() final;

protected:
    /// Seconds to wait.
    virtual float Seconds() const = 0;

    std::shared_ptr<LevelBasedConfigs> levelBasedConfigs;
    std::shared_ptr<PauseTracker> pauseTracker;
};

/// Waits LevelSettings.LevelCompleteDelay.
class WaitAfterLevelCompletingCommand final : public WaitAfterLevelEndingCommand {
protected:
    float Seconds() const override { return levelBasedConfigs->LevelSettings.LevelCompleteDelay; }
};

/// Waits LevelSettings.LevelFailDelay.
class WaitAfterLevelFailingCommand final : public WaitAfterLevelEndingCommand {
protected:
    float Seconds() const override { return levelBasedConfigs->LevelSettings.LevelFailDelay; }
};

}  // namespace game
