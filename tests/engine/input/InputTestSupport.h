#pragma once
// A standalone input system on a hand-driven clock, and the action definitions of the game's pointer input
// (the map "Gameplay" with "PointerMove", "Tap" and "Hold" and the schemes "Touchscreen" and
// "Keyboard&mouse").
#include <memory>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

namespace input_test {

inline constexpr const char* GameplayActionsJson = R"({
  "maps": [ {
    "name": "Gameplay",
    "actions": [
      { "name": "PointerMove", "type": "Value", "id": "1", "expectedControlType": "Vector2", "processors": "" },
      { "name": "Tap", "type": "Button", "id": "2", "expectedControlType": "Button" },
      { "name": "Hold", "type": "Button", "id": "3", "expectedControlType": "Button" } ],
    "bindings": [
      { "path": "<Pointer>/position", "interactions": "", "groups": "Touchscreen;Keyboard&mouse", "action": "PointerMove" },
      { "path": "<Touchscreen>/primaryTouch/press", "interactions": "Tap", "groups": "Touchscreen", "action": "Tap" },
      { "path": "<Mouse>/leftButton", "interactions": "Press", "groups": "Keyboard&mouse", "action": "Tap" },
      { "path": "<Pointer>/press", "interactions": "Press", "groups": "Touchscreen;Keyboard&mouse", "action": "Hold" } ]
  } ],
  "controlSchemes": [
    { "name": "Touchscreen", "bindingGroup": "Touchscreen",
      "devices": [ { "devicePath": "<Touchscreen>", "isOptional": false } ] },
    { "name": "Keyboard&mouse", "bindingGroup": "Keyboard&mouse",
      "devices": [ { "devicePath": "<Keyboard>" }, { "devicePath": "<Mouse>" } ] } ]
})";

/// An input system whose clock is `now`, advanced by the test.
struct ManualInput {
    double now = 0.0;
    engine::InputSystem system{engine::InputSystemDesc{[this] { return now; }}};

    engine::InputEventQueue& Events() { return system.Events(); }
    /// Moves the clock to `seconds` and runs one update.
    void UpdateAt(double seconds) {
        now = seconds;
        system.Update();
    }
};

}  // namespace input_test
