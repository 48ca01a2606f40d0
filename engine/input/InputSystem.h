#pragma once
// The input system of one Engine: it keeps the state of the mouse, the touch screen (its primary touch)
// and the keyboard, receives raw events through its InputEventQueue, and in each update applies them in
// order and delivers the resulting control changes to the enabled action maps. Created with an Engine it
// updates in the frame's Input phase; a standalone system is updated by its owner (tests). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "detail/InputEventQueue.h"
#include "detail/RawInputEvent.h"
#include "engine/base/Subscription.h"
#include "engine/core/Event.h"

namespace engine {

class Engine;
namespace detail {
struct InputHub;
struct ControlChange;
}  // namespace detail

/// What a standalone InputSystem starts with.
struct InputSystemDesc {
    /// Seconds events are stamped with and taps are timed by; null: a steady clock from creation.
    std::function<double()> clock;
    /// Longest press, in seconds, that still counts as a tap.
    double tapTime = 0.2;
};

/// Devices, the event feed and the dispatch to action maps.
class InputSystem {
public:
    explicit InputSystem(InputSystemDesc desc = {});
    /// A system on `engine`'s clock (RealtimeSinceStartup) that updates in its Input phase. The engine must
    /// outlive the system.
    explicit InputSystem(Engine& engine);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Where raw events go in (window runner, tests, autoplay bot).
    InputEventQueue& Events() { return queue; }
    /// Applies every queued event in order and delivers the control changes, then cancels taps held too
    /// long. "This frame" queries refer to the latest update. Throws std::logic_error when called from
    /// inside an update.
    void Update();
    /// Number of updates so far.
    std::int64_t UpdateCount() const;
    /// The system's clock now, in seconds.
    double Now() const;

    /// Longest press, in seconds, that counts as a tap (bindings may set their own).
    double TapTime() const;
    /// Throws std::invalid_argument unless positive and finite.
    void SetTapTime(double seconds);

    /// Position in pixels of the most recently used pointer device ((0, 0) before any pointer event).
    glm::vec2 PointerPosition() const;
    /// The most recently used pointer device, if any.
    std::optional<InputDevice> LastPointerDevice() const;
    /// The most recently used device of any kind, if any.
    std::optional<InputDevice> LastUsedDevice() const;

    /// True while the key is held ("a", "leftCtrl", "ctrl" for either Ctrl). Throws std::invalid_argument
    /// for an unknown key name.
    bool IsKeyDown(std::string_view key) const;
    /// True when the key went down during the latest update.
    bool WasPressedThisFrame(std::string_view key) const;
    /// True when the key went up during the latest update.
    bool WasReleasedThisFrame(std::string_view key) const;
    /// True while a button control matched by `path` is held ("<Pointer>/press", "<Mouse>/leftButton").
    /// Throws std::invalid_argument for an unknown path or a position control.
    bool IsControlPressed(std::string_view path) const;
    /// True when a button control matched by `path` went down during the latest update.
    bool WasControlPressedThisFrame(std::string_view path) const;

    /// Set by the UI's event system when the pointer's press landed on an interactable element, so that
    /// gameplay ignores it; stays as set until set again.
    void SetPointerOverUi(bool overUi) { pointerOverUi = overUi; }
    bool IsPointerOverUi() const { return pointerOverUi; }
    /// `handler(event)` for every raw event before the devices and actions see it (the UI's event system
    /// decides SetPointerOverUi here). Handlers run in subscription order.
    Subscription OnBeforeEvent(std::function<void(const RawInputEvent&)> handler) {
        return beforeEvent.Subscribe(std::move(handler));
    }

    /// Internal: the state shared with assets made for this system.
    const std::shared_ptr<detail::InputHub>& Hub() const { return hub; }

private:
    struct ButtonState {
        bool pressed = false;
        std::int64_t pressedUpdate = -1;
        std::int64_t releasedUpdate = -1;
    };

    void Apply(const RawInputEvent& event, std::vector<detail::ControlChange>& changes);
    void SetButton(ButtonState& state, InputDevice device, std::uint16_t index, bool pressed,
                   std::vector<detail::ControlChange>& changes);
    void SetPosition(glm::vec2& state, InputDevice device, std::uint16_t index, glm::vec2 position,
                     std::vector<detail::ControlChange>& changes);
    void Deliver(const detail::ControlChange& change, double time);
    const ButtonState* Button(InputDevice device, std::uint16_t index) const;
    template <class F>
    bool AnyButton(std::string_view path, F&& test) const;

    std::shared_ptr<detail::InputHub> hub;
    InputEventQueue queue;
    Event<const RawInputEvent&> beforeEvent;
    Subscription loopCallback;
    bool updating = false;
    bool pointerOverUi = false;

    glm::vec2 mousePosition{0.0f};
    ButtonState mouseButtons[3];
    std::optional<std::int64_t> primaryFinger;
    glm::vec2 touchPosition{0.0f};
    ButtonState touchPress;
    std::vector<ButtonState> keys;
};

}  // namespace engine
