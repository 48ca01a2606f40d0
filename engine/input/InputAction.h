#pragma once
// One input action: a name, a type (value or button), bindings to controls and the callbacks of its
// phases. Actions belong to an InputActionMap and are enabled with it.
//
// Control paths: "<Pointer>/position" and "<Pointer>/press" (the mouse's position and left button, and
// the touch screen's primary touch), "<Mouse>/position", "<Mouse>/leftButton", "<Mouse>/rightButton",
// "<Mouse>/middleButton", "<Touchscreen>/primaryTouch/position", "<Touchscreen>/primaryTouch/press",
// "<Keyboard>/<key>" (see KeyNames.h) and "<Keyboard>/anyKey".
//
// Phases: a button binding without interaction, or with "press", goes Started and Performed on the press
// and Canceled on the release. With "tap" it goes Started on the press, Performed when released within
// the tap time (0.2 s unless the system or the binding says otherwise), and Canceled when held longer.
// A value action goes Started and Performed at the first change of its control after enabling, then
// Performed at every change. Disabling an action in progress raises Canceled. While an action is in
// progress only the control that started it drives it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detail/Controls.h"
#include "detail/InputActionAssetDesc.h"
#include "detail/InputCallbackContext.h"
#include "engine/core/Event.h"

namespace engine {

class InputActionMap;

/// An action of an action map.
class InputAction {
public:
    using CallbackContext = InputCallbackContext;

    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    /// The action's name, unique (without regard to case) in its map.
    const std::string& Name() const { return name; }
    /// Value or Button.
    InputActionType Type() const { return type; }
    /// "Button" or "Vector2".
    const std::string& ExpectedControlType() const { return expectedControlType; }
    /// The bindings as described.
    const std::vector<InputBindingDesc>& Bindings() const { return bindingDescs; }
    /// The map the action belongs to.
    InputActionMap& ActionMap() const { return *map; }

    /// The current phase; Disabled while the map is disabled.
    InputActionPhase Phase() const { return phase; }
    /// True while its map is enabled.
    bool IsEnabled() const { return phase != InputActionPhase::Disabled; }
    /// True while the control driving a button action is held.
    bool IsPressed() const { return !isVector && value.x >= 0.5f; }
    /// True when the action performed during the input system's latest update.
    bool WasPerformedThisFrame() const;
    /// The current value (see InputCallbackContext::ReadValue); throws std::logic_error for a wrong T.
    template <class T>
    T ReadValue() const {
        CallbackContext context = MakeContext(phase, lastTime);
        return context.ReadValue<T>();
    }

    /// Handlers of each phase, called in subscription order; a handler that throws is logged and the
    /// others still run. A handler may enable or disable maps; it must not destroy the asset.
    Subscription OnStarted(std::function<void(const CallbackContext&)> handler) {
        return started.Subscribe(std::move(handler));
    }
    Subscription OnPerformed(std::function<void(const CallbackContext&)> handler) {
        return performed.Subscribe(std::move(handler));
    }
    Subscription OnCanceled(std::function<void(const CallbackContext&)> handler) {
        return canceled.Subscribe(std::move(handler));
    }

private:
    friend class InputActionMap;
    enum class Interaction : std::uint8_t { None, Press, Tap };
    struct Binding {
        detail::ControlMatcher matcher;
        Interaction interaction = Interaction::None;
        double tapTime = -1.0;  // negative: the system's default
        std::vector<std::string> groups;
    };

    InputAction(InputActionMap& map, const InputActionDesc& desc);

    void Enable();
    /// Cancels an action in progress (at `time`) and disables it.
    void Disable(double time);
    void Process(const detail::ControlChange& change, double time, const std::string* mask);
    /// Cancels taps held past their time.
    void Tick(double now);

    void ProcessBinding(size_t index, const detail::ControlChange& change, double time);
    /// Enters `next` and raises its event; false when a handler changed the action's state meanwhile.
    bool Enter(InputActionPhase next, double time);
    void Reset(InputActionPhase next);
    double TapTimeOf(const Binding& binding) const;
    CallbackContext MakeContext(InputActionPhase contextPhase, double time) const;

    InputActionMap* map;
    std::string name;
    InputActionType type;
    std::string expectedControlType;
    bool isVector = false;
    std::vector<InputBindingDesc> bindingDescs;
    std::vector<Binding> bindings;

    InputActionPhase phase = InputActionPhase::Disabled;
    std::uint64_t generation = 0;
    int activeBinding = -1;
    detail::ControlRef activeControl;
    glm::vec2 value{0.0f};
    double startTime = 0.0;
    double lastTime = 0.0;
    std::int64_t performedUpdate = -1;

    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;
};

}  // namespace engine
