/*
 * Finds the button in Awake and calls the subclass's Vibrate on each click.
 */
#include "framework/Sounds/detail/TapVibrationButton.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace corvela {

void TapVibrationButton::Awake() {
    targetButton = GetComponent<engine::Button>();
    if (targetButton == nullptr)
        throw std::logic_error("TapVibrationButton on \"" + GetGameObject().Name() +
                               "\" needs a Button on the same object");
    subscription = targetButton->OnClick([this] {
        // The subclasses use `gameSounds` unchecked in Vibrate, so without injection a click does
        // nothing.
        if (gameSounds) Vibrate();
    });
}

}  // namespace corvela
