/*
 * Loads the input actions from the JSON text below and keeps direct pointers to the three that the
 * code uses. The constructor looks each one up by name and throws if it is absent, so a finished
 * object has them all. Enabling, disabling and scheme lookups go through Asset(), which throws
 * once Dispose() has dropped the asset.
 */
#include "framework/Input/detail/InputActions.h"

#include <stdexcept>
#include <string>

namespace orvane {
namespace {

// The names in this text are also spelled out in the lookups below, so a rename has to be made in
// both places. Tap is bound separately for touch and mouse, each with its own interaction, while
// PointerMove and Hold use the generic pointer paths for both control groups.
constexpr std::string_view definitions = R"json({
  "maps": [
    {
      "name": "Gameplay",
      "actions": [
        {"name": "PointerMove", "type": "Value", "expectedControlType": "Vector2"},
        {"name": "Tap", "type": "Button", "expectedControlType": "Button"},
        {"name": "Hold", "type": "Button", "expectedControlType": "Button"}
      ],
      "bindings": [
        {"path": "<Pointer>/position", "interactions": "", "groups": "Touchscreen;Keyboard&mouse", "action": "PointerMove"},
        {"path": "<Touchscreen>/primaryTouch/press", "interactions": "Tap", "groups": "Touchscreen", "action": "Tap"},
        {"path": "<Mouse>/leftButton", "interactions": "Press", "groups": "Keyboard&mouse", "action": "Tap"},
        {"path": "<Pointer>/press", "interactions": "Press", "groups": "Touchscreen;Keyboard&mouse", "action": "Hold"}
      ]
    }
  ],
  "controlSchemes": [
    {"name": "Touchscreen", "bindingGroup": "Touchscreen", "devices": [{"devicePath": "<Touchscreen>"}]},
    {"name": "Keyboard&mouse", "bindingGroup": "Keyboard&mouse",
     "devices": [{"devicePath": "<Keyboard>"}, {"devicePath": "<Mouse>"}]}
  ]
})json";

// Turns a null lookup result into an exception that names the map and the action, so a mismatch
// shows up at construction and not at first use.
engine::InputAction& Find(engine::InputActionMap& map, std::string_view name) {
    auto* action = map.FindAction(name);
    if (action == nullptr)
        throw std::runtime_error("Input actions: the map \"" + map.Name() + "\" has no action \"" +
                                 std::string(name) + "\"");
    return *action;
}

}  // namespace

std::string_view InputActions::Definitions() {
    return definitions;
}

InputActions::InputActions(engine::InputSystem& system)
    : asset(engine::InputActionAsset::FromJson(system, definitions)) {
    gameplay = asset->FindActionMap("Gameplay");
    if (gameplay == nullptr) throw std::runtime_error("Input actions: there is no map \"Gameplay\"");
    pointerMove = &Find(*gameplay, "PointerMove");
    tap = &Find(*gameplay, "Tap");
    hold = &Find(*gameplay, "Hold");
}

engine::InputActionAsset& InputActions::Asset() const {
    if (!asset) throw std::logic_error("Input actions: used after Dispose()");
    return *asset;
}

void InputActions::Enable() {
    Asset().Enable();
}
void InputActions::Disable() {
    Asset().Disable();
}
bool InputActions::IsEnabled() const {
    // Unlike the calls through Asset(), this may be asked after Dispose() and then answers false.
    return asset && asset->IsEnabled();
}

// Looks the scheme up by name once and stores its position through `index`, which belongs to the
// caller. A negative index means not found yet, so a failed lookup is tried again on the next
// call.
const engine::InputControlScheme& InputActions::Scheme(int& index, std::string_view name) {
    auto& loaded = Asset();
    if (index < 0) index = loaded.FindControlSchemeIndex(name);
    if (index < 0)
        throw std::runtime_error("Input actions: there is no control scheme \"" + std::string(name) + "\"");
    return loaded.ControlSchemes()[static_cast<size_t>(index)];
}

const engine::InputControlScheme& InputActions::TouchscreenScheme() {
    return Scheme(touchscreenSchemeIndex, "Touchscreen");
}

const engine::InputControlScheme& InputActions::KeyboardMouseScheme() {
    return Scheme(keyboardMouseSchemeIndex, "Keyboard&mouse");
}

void InputActions::Dispose() {
    // The action pointers are cleared along with the asset they were looked up in, so none is left
    // dangling. A second call has nothing left to do.
    gameplay = nullptr;
    pointerMove = tap = hold = nullptr;
    asset.reset();
}

}  // namespace orvane
