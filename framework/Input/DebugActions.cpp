/*
 * Decides whether a hot key was used this frame by combining held keys with a press that happened
 * in this very frame, so holding everything down triggers it once.
 */
#include "framework/Input/DebugActions.h"

namespace orvane {

bool KeyboardAction::IsTriggered() const {
    const auto& input = Input();
    return input.IsKeyDown("ctrl") && input.IsKeyDown("alt") && input.WasPressedThisFrame(Key());
}

bool MouseClickAction::IsTriggered() const {
    const auto& input = Input();
    if (!input.WasControlPressedThisFrame("<Pointer>/press")) return false;
    for (const auto& key : Keys()) {
        if (!input.IsKeyDown(key)) return false;
    }
    return true;
}

bool LeftMouseClickAction::IsTriggered() const {
    // The base test still applies, so the keys from Keys() must be held here too.
    return Input().WasControlPressedThisFrame("<Mouse>/leftButton") && MouseClickAction::IsTriggered();
}

}  // namespace orvane
