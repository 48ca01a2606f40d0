/*
 * Turns a click into a LevelRestarting signal and stops accepting clicks once the level is ending.
 */
#include "game/Gameplay/detail/RestartButton.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

void RestartButton::Awake() {
    // Fails at once, since both the click and the subscription below need the bus.
    if (!signalBus)
        throw std::logic_error("RestartButton was not injected: register it with the component injectors");
    if (auto* button = Target()) click = button->OnClick([this] { Restart(); });
    levelEnding = signalBus->SubscribeScoped<LevelEnding>([this](const LevelEnding&) {
        if (auto* button = Target()) button->SetInteractable(false);
    });
}

void RestartButton::OnDestroy() {
    // Both handlers capture this, so they must go with the component.
    click.Reset();
    levelEnding.Reset();
}

engine::Button* RestartButton::Target() const {
    // Falls back to a button on the same object; callers handle null.
    return restartButton ? restartButton : GetComponent<engine::Button>();
}

void RestartButton::Restart() {
    signalBus->Fire(LevelRestarting{});
}

}  // namespace game
