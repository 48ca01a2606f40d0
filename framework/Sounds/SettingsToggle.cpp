/*
 * Ties a toggle to one setting: Awake finds it, Start shows the state and subscribes, and a change
 * is passed to the derived class before SettingsChanged is fired.
 */
#include "framework/Sounds/detail/SettingsToggle.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "framework/Sounds/detail/SettingsChanged.h"

namespace corvela {

void SettingsToggle::Awake() {
    toggle = GetComponent<engine::Toggle>();
    if (toggle == nullptr)
        throw std::logic_error("SettingsToggle on \"" + GetGameObject().Name() +
                               "\" needs a Toggle on the same object");
}

void SettingsToggle::Start() {
    if (toggle == nullptr) return;
    // Shown before listening, so setting up the display flips nothing.
    toggle->SetIsOnWithoutNotify(inverted ? !InitialState() : InitialState());
    subscription = toggle->OnValueChanged([this](bool value) { OnValueChanged(value); });
}

void SettingsToggle::OnValueChanged(bool value) {
    // Undoes the flip made in Start: with inverted set, switching the toggle on (true) stores and
    // announces false.
    const bool state = inverted ? !value : value;
    UpdateSettingsInternal(state);
    signalBus->Fire(SettingsChanged{Type(), state});
}

}  // namespace corvela
