/*
 * Passes a click on to the subscribed handlers while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

Button::Button() {
    SetPressScale(0.95f);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    clicked.Raise();
}

}  // namespace engine
