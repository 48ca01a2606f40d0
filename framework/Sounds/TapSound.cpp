/*
 * Plays the tap sound when the control on the same object is used. The button and toggle variants
 * find their control in Awake and subscribe PlayTap to it, which passes `overrideSound` to the
 * injected `gameSounds`. A missing control throws at Awake, a missing injection only at the first
 * tap.
 */
#include "framework/Sounds/detail/TapSound.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/Sounds/detail/TapSoundButton.h"
#include "framework/Sounds/detail/TapSoundToggle.h"

namespace corvela {

void TapSound::PlayTap() {
    if (!gameSounds)
        throw std::logic_error("TapSound on \"" + GetGameObject().Name() + "\" was not injected");
    gameSounds->Tap(overrideSound);
}

void TapSoundButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (button == nullptr)
        throw std::logic_error("TapSoundButton on \"" + GetGameObject().Name() +
                               "\" needs a Button on the same object");
    subscription = button->OnClick([this] { PlayTap(); });
}

void TapSoundToggle::Awake() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (toggle == nullptr)
        throw std::logic_error("TapSoundToggle on \"" + GetGameObject().Name() +
                               "\" needs a Toggle on the same object");
    // The new value is ignored, so switching on and switching off sound alike.
    subscription = toggle->OnValueChanged([this](bool) { PlayTap(); });
}

}  // namespace corvela
