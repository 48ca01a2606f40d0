/*
 * Turns a hot key press into a level signal: the shared Action logs the key and then calls the
 * subclass's Fire with the bus resolved at injection, so injection must come before the first
 * press.
 */
#include "game/LevelBased/LevelDebugActions.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/di/Container.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

void LevelKeyboardAction::InjectMembers(engine::di::Container& container) {
    signalBus = container.Resolve<engine::SignalBus>();
}

void LevelKeyboardAction::Action() {
    std::string key = Key();
    // The cast to unsigned char keeps toupper defined for negative char values.
    for (auto& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    engine::Log::Info(fmt::format("<color=cyan>HotKey '{0}': {1} </color>", key, ActionName()));
    Fire(*signalBus);
}

void LevelCompleteAction::Fire(engine::SignalBus& bus) {
    bus.Fire(LevelCompleting{});
}
void LevelFailAction::Fire(engine::SignalBus& bus) {
    bus.Fire(LevelFailing{});
}
void LevelRestartAction::Fire(engine::SignalBus& bus) {
    bus.Fire(LevelRestarting{});
}

}  // namespace game
