#pragma once
// What an action's Started/Performed/Canceled callback receives: the phase, the value, the control and
// the timing of the interaction. Main thread only.
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>

#include "RawInputEvent.h"

namespace engine {

class InputAction;

/// Phase of an action (and of a callback).
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// The phase's name ("Performed").
std::string_view InputActionPhaseName(InputActionPhase phase);

/// One callback's view of its action; a value that may be copied and kept.
class InputCallbackContext {
public:
    /// The action raising the callback (lives as long as its asset).
    const InputAction& Action() const { return *action; }
    /// The phase this callback reports.
    InputActionPhase Phase() const { return phase; }
    bool Started() const { return phase == InputActionPhase::Started; }
    bool Performed() const { return phase == InputActionPhase::Performed; }
    bool Canceled() const { return phase == InputActionPhase::Canceled; }

    /// The value: glm::vec2 for Vector2 actions (the position in pixels), float for buttons (1 pressed,
    /// 0 released). Throws std::logic_error when T does not match the action's control type.
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, glm::vec2>) {
            return ReadVector2();
        } else {
            static_assert(std::is_same_v<T, float>, "ReadValue supports glm::vec2 and float");
            return ReadFloat();
        }
    }
    /// True when the value counts as pressed (at least 0.5); false for Vector2 actions.
    bool ReadValueAsButton() const;

    /// Seconds (input clock) of the event or update that raised the callback.
    double Time() const { return time; }
    /// Seconds when the interaction started (the press).
    double StartTime() const { return startTime; }
    /// Time() - StartTime().
    double Duration() const { return time - startTime; }
    /// The interaction driving the action: "press", "tap", or "" for none.
    std::string_view Interaction() const { return interaction; }
    /// Path of the control that drove the action ("<Touchscreen>/primaryTouch/press").
    const std::string& Control() const;
    /// The control's device.
    InputDevice Device() const { return device; }

private:
    friend class InputAction;
    glm::vec2 ReadVector2() const;
    float ReadFloat() const;

    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    glm::vec2 value{0.0f};
    bool isVector = false;
    double time = 0.0;
    double startTime = 0.0;
    std::string_view interaction;
    // A path of the kept control table (null: no control), so raising a callback copies no text.
    const std::string* control = nullptr;
    InputDevice device = InputDevice::Mouse;
};

}  // namespace engine
