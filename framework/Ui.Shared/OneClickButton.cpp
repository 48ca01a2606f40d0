/*
 * Passes a click to the base button only while the flag is clear, setting it first so that a
 * ResetButton() call made by a click handler still holds.
 */
#include "framework/Ui.Shared/OneClickButton.h"

namespace corvela {

void OneClickButton::OnPointerClick(const engine::PointerEventData& data) {
    if (pressed) return;
    pressed = true;
    Button::OnPointerClick(data);
}

}  // namespace corvela
