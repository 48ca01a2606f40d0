#pragma once
// The start-up flow's commands: scene switching, a one-frame wait, and the splash.
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"
#include "framework/Core/CoroutineProvider.h"
#include "game/Game.Flow/Splash.h"

namespace game {

/// Unloads every loaded scene but "Loader" and "Splash", loads `Scene()` additively and activates it.
class SwitchSceneCommand : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&SwitchSceneCommand::coroutineProvider); }
    engine::Task<> Execute() override;

protected:
    virtual std::string Scene() const = 0;
    /// Whether the command waits for the load to finish.
    virtual bool BlockExecution() const { return true; }

private:
    std::shared_ptr<corvela::CoroutineProvider> coroutineProvider;
};

class SwitchToGameCommand final : public SwitchSceneCommand {
public:
    static auto Inject() { return SwitchSceneCommand::Inject(); }

protected:
    std::string Scene() const override;
};

class StartGameSceneLoadingCommand final : public SwitchSceneCommand {
public:
    static auto Inject() { return SwitchSceneCommand::Inject(); }

protected:
    std::string Scene() const override;
    bool BlockExecution() const override { return false; }
};

/// Unloads the "Game" scene and waits until it is gone.
class UnloadGameSceneCommand final : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&UnloadGameSceneCommand::coroutineProvider); }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<corvela::CoroutineProvider> coroutineProvider;
};

/// Waits for the next frame.
class WaitFrameCommand final : public corvela::Command {
public:
    engine::Task<> Execute() override;
};

class InitSplashCommand final : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&InitSplashCommand::splash); }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<ISplash> splash;
};

/// Asks the splash to go away (over 0.9 s) and completes at once, without waiting for it.
class RemoveSplashCommand final : public corvela::Command {
public:
    static auto Inject() { return engine::di::Members(&RemoveSplashCommand::splash); }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<ISplash> splash;
};

}  // namespace game
