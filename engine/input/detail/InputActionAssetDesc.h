#pragma once
// The description of a set of input actions: action maps with their actions and bindings, and the control
// schemes that group bindings by device. Built in code or read from JSON in the layout input-action
// definition files use:
//
//   { "maps": [ { "name": "Gameplay",
//                 "actions":  [ { "name": "Tap", "type": "Button", "expectedControlType": "Button" } ],
//                 "bindings": [ { "path": "<Touchscreen>/primaryTouch/press", "interactions": "Tap",
//                                 "groups": "Touchscreen", "action": "Tap" } ] } ],
//     "controlSchemes": [ { "name": "Touchscreen", "bindingGroup": "Touchscreen",
//                           "devices": [ { "devicePath": "<Touchscreen>" } ] } ] }
//
// "id" members are ignored; processors and composite bindings are not supported and are rejected.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Value actions follow a control's value (a position); button actions follow presses.
enum class InputActionType { Value, Button };

/// One binding of an action to a control path.
struct InputBindingDesc {
    /// Control path: "<Pointer>/position", "<Mouse>/leftButton", "<Keyboard>/space" ... (see InputAction.h).
    std::string path;
    /// "" (the action's own), "Press" or "Tap" (optionally "Tap(duration=0.3)"), any case.
    std::string interactions;
    /// Binding groups this binding belongs to, separated by ';' ("Touchscreen;Keyboard&mouse").
    std::string groups;
};

/// One action.
struct InputActionDesc {
    std::string name;
    InputActionType type = InputActionType::Button;
    /// "Button" or "Vector2"; empty: "Button" for button actions, the first binding's kind for value actions.
    std::string expectedControlType;
    /// Interaction used by bindings that name none ("" for none).
    std::string interactions;
    std::vector<InputBindingDesc> bindings;
};

/// One action map.
struct InputActionMapDesc {
    std::string name;
    std::vector<InputActionDesc> actions;
};

/// A control scheme: a named binding group and the devices it needs.
struct InputControlScheme {
    std::string name;
    /// The group its bindings carry (usually the name).
    std::string bindingGroup;
    /// Required device layouts: "<Touchscreen>", "<Mouse>", "<Keyboard>", or "<Pointer>" for either pointer.
    std::vector<std::string> devices;
};

/// Maps and schemes of one asset.
struct InputActionAssetDesc {
    std::vector<InputActionMapDesc> maps;
    std::vector<InputControlScheme> controlSchemes;
};

/// Reads the JSON layout above. Throws std::invalid_argument naming what is wrong (bad JSON, a binding
/// for a missing action, an unknown action type, processors or composites).
InputActionAssetDesc ParseInputActionAsset(std::string_view json);

}  // namespace engine
