#pragma once
// The gameplay's steps of the level flow: finding and initializing the level view, input on and off, and
// the win check that ends a level.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Commands/Command.h"
#include "framework/Input/IInputProvider.h"
#include "game/Gameplay/ILevelViewProvider.h"

namespace game {

/// Looks the loaded area's level view up; completes at once.
class PrepareLevelViewCommand final : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&PrepareLevelViewCommand::LevelViewProvider); }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<ILevelViewProvider> LevelViewProvider;
};

/// Rebuilds the view's lists from its active hierarchy and puts every character to sleep; never locks.
/// Fails when no level view was found.
class InitializeLevelViewCommand final : public corvela::LockableCommand {
public:
    static auto Inject() { return engine::di::Members(&InitializeLevelViewCommand::levelViewProvider); }

protected:
    void ExecuteBody() override;

private:
    std::shared_ptr<ILevelViewProvider> levelViewProvider;
};

/// The level's start; does no work of its own.
class StartLevelCommand final : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&StartLevelCommand::LevelViewProvider); }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<ILevelViewProvider> LevelViewProvider;
};

/// Visits every character before play (nothing to start on them yet); never locks.
class StartGameEntitiesCommand final : public corvela::LockableCommand {
public:
    static auto Inject() { return engine::di::Members(&StartGameEntitiesCommand::levelViewProvider); }

protected:
    void ExecuteBody() override;

private:
    std::shared_ptr<ILevelViewProvider> levelViewProvider;
};

/// Enables the pointer input (nothing to do in a build without one); completes at once.
class EnableInputCommand final : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&EnableInputCommand::InputProvider));
    }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<orvane::IInputProvider> InputProvider;
};

/// Disables the pointer input (nothing to do in a build without one); completes at once.
class DisableInputCommand final : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&DisableInputCommand::InputProvider));
    }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<orvane::IInputProvider> InputProvider;
};

/// Run on every CharacterAwakened: when every character of the view is awake, plays the win on each,
/// waits one second and fires LevelCompleting. Once a check has committed to the win, later checks of the
/// same level do nothing, so a hit during that second cannot complete the level twice.
class LevelWinCheck final : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(&LevelWinCheck::levelViewProvider, &LevelWinCheck::signalBus);
    }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<ILevelViewProvider> levelViewProvider;
    std::shared_ptr<engine::SignalBus> signalBus;
};

}  // namespace game
