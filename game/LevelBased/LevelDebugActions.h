#pragma once
// Testers' hot keys for the running level: Ctrl+Alt+C completes it, F fails it, R restarts it.
#include <memory>
#include <string>

#include "engine/signals/SignalBus.h"
#include "framework/Input/DebugActions.h"

namespace game {

/// A keyboard hot key that logs itself and fires one level signal.
class LevelKeyboardAction : public orvane::KeyboardAction {
public:
    void Action() override;

protected:
    void InjectMembers(engine::di::Container& container) override;
    /// The class name written in the log line.
    virtual std::string ActionName() const = 0;
    virtual void Fire(engine::SignalBus& bus) = 0;

private:
    std::shared_ptr<engine::SignalBus> signalBus;
};

/// C: fires LevelCompleting.
class LevelCompleteAction final : public LevelKeyboardAction {
public:
    std::string Key() const override { return "c"; }

protected:
    std::string ActionName() const override { return "LevelCompleteAction"; }
    void Fire(engine::SignalBus& bus) override;
};

/// F: fires LevelFailing.
class LevelFailAction final : public LevelKeyboardAction {
public:
    std::string Key() const override { return "f"; }

protected:
    std::string ActionName() const override { return "LevelFailAction"; }
    void Fire(engine::SignalBus& bus) override;
};

/// R: fires LevelRestarting.
class LevelRestartAction final : public LevelKeyboardAction {
public:
    std::string Key() const override { return "r"; }

protected:
    std::string ActionName() const override { return "LevelRestartAction"; }
    void Fire(engine::SignalBus& bus) override;
};

}  // namespace game
