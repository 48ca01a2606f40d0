#pragma once
// The game's input action definitions, embedded in the program: the map "Gameplay" with "PointerMove",
// "Tap" and "Hold", and the control schemes "Touchscreen" and "Keyboard&mouse".
#include <memory>
#include <string_view>

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

namespace orvane {

/// The loaded definitions and their three actions. Main thread only; not copyable.
class InputActions {
public:
    /// The definitions as input-action JSON.
    static std::string_view Definitions();

    /// Loads the definitions into `system` (which may be destroyed first) and finds the map and its
    /// actions. Throws std::runtime_error naming what is missing.
    explicit InputActions(engine::InputSystem& system);
    InputActions(const InputActions&) = delete;
    InputActions& operator=(const InputActions&) = delete;

    /// The map "Gameplay".
    engine::InputActionMap& Gameplay() const { return *gameplay; }
    /// The pointer's position (a value action).
    engine::InputAction& PointerMove() const { return *pointerMove; }
    /// A tap on the touch screen, a press of the left mouse button.
    engine::InputAction& Tap() const { return *tap; }
    /// A pointer press, cancelled on release.
    engine::InputAction& Hold() const { return *hold; }

    /// Enables or disables every action; disabling cancels actions in progress.
    void Enable();
    void Disable();
    /// True while the actions are enabled.
    bool IsEnabled() const;

    /// The scheme "Touchscreen" (looked up once).
    const engine::InputControlScheme& TouchscreenScheme();
    /// The scheme "Keyboard&mouse" (looked up once).
    const engine::InputControlScheme& KeyboardMouseScheme();

    /// Destroys the loaded definitions without raising callbacks; the actions must not be used after.
    void Dispose();
    /// True once disposed.
    bool IsDisposed() const { return !asset; }

private:
    const engine::InputControlScheme& Scheme(int& index, std::string_view name);
    engine::InputActionAsset& Asset() const;

    std::unique_ptr<engine::InputActionAsset> asset;
    engine::InputActionMap* gameplay = nullptr;
    engine::InputAction* pointerMove = nullptr;
    engine::InputAction* tap = nullptr;
    engine::InputAction* hold = nullptr;
    int touchscreenSchemeIndex = -1;
    int keyboardMouseSchemeIndex = -1;
};

}  // namespace orvane
