/*
 * Keeps the state of mouse, primary touch and keyboard, and turns queued raw events into control
 * changes for the enabled action maps. For each event, Update runs the before-event handlers, lets
 * Apply store the new state and list what changed, then delivers that list. State shared with
 * assets, such as the update count, the last device and the clock, lives in the hub. Buttons
 * remember the number of the update that last pressed or released them, which is what the "this
 * frame" queries compare.
 */
#include "engine/input/InputSystem.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/detail/Controls.h"
#include "engine/input/detail/InputHub.h"

namespace engine {

namespace {

std::function<double()> SteadyClockFromNow() {
    const auto origin = std::chrono::steady_clock::now();
    return
        [origin] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); };
}

std::uint16_t KeyIndexOrThrow(std::string_view key) {
    if (auto index = detail::KeyIndex(key)) return *index;
    throw std::invalid_argument("unknown key \"" + std::string(key) + "\"");
}

}  // namespace

InputSystem::InputSystem(InputSystemDesc desc)
    : hub(std::make_shared<detail::InputHub>()),
      queue(desc.clock ? desc.clock : SteadyClockFromNow()),
      keys(detail::KeyCount()) {
    // Captures this, so the destructor has to replace it.
    hub->clock = [this] { return queue.Now(); };
    SetTapTime(desc.tapTime);
}

InputSystem::~InputSystem() {
    // Assets outlive the system safely: they hold the hub weakly, and its maps must not call back here.
    hub->maps.DisconnectAll();
    // Anyone still holding the hub gets a callable clock that no longer refers to this system.
    hub->clock = [] { return 0.0; };
}

std::int64_t InputSystem::UpdateCount() const {
    return hub->updateCount;
}

double InputSystem::Now() const {
    return queue.Now();
}

double InputSystem::TapTime() const {
    return hub->tapTime;
}

void InputSystem::SetTapTime(double seconds) {
    // Written as a negated comparison so that NaN fails too.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("tap time must be positive and finite, got " + std::to_string(seconds));
    }
    hub->tapTime = seconds;
}

void InputSystem::Update() {
    if (updating) throw std::logic_error("InputSystem::Update called from inside an input update");
    updating = true;
    // Resets the flag on exceptions as well; otherwise one throw would make each later Update fail
    // as a nested call.
    struct Guard {
        InputSystem* self;
        ~Guard() { self->updating = false; }
    } guard{this};

    // Raised before the events are applied, so that their presses and releases carry this update's
    // number.
    ++hub->updateCount;
    std::vector<detail::ControlChange> changes;
    // The whole queue is taken at once, so an event pushed by a callback waits for the next update
    // and cannot prolong this loop.
    for (const RawInputEvent& event : queue.TakeAll()) {
        try {
            // A throwing handler is logged and the event still reaches the devices.
            beforeEvent.Raise(event);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        changes.clear();
        // All state of the event is stored before its first change goes out. When leftCtrl goes
        // down, a callback for it already sees "ctrl" as held.
        Apply(event, changes);
        for (const detail::ControlChange& change : changes) Deliver(change, event.time);
    }

    // Ticks come after the events, so a release queued for this update reaches the actions before
    // they are timed against the current clock.
    const double now = queue.Now();
    hub->maps.ForEach([now](InputActionMap* map) { map->Tick(now); });
}

void InputSystem::Deliver(const detail::ControlChange& change, double time) {
    hub->maps.ForEach([&](InputActionMap* map) { map->Process(change, time); });
}

void InputSystem::SetButton(ButtonState& state, InputDevice device, std::uint16_t index, bool pressed,
                            std::vector<detail::ControlChange>& changes) {
    // A repeated KeyDown for a held key gives no change and does not renew its pressedUpdate.
    if (state.pressed == pressed) return;
    state.pressed = pressed;
    (pressed ? state.pressedUpdate : state.releasedUpdate) = hub->updateCount;
    changes.push_back({{device, index}, detail::ControlKind::Button, glm::vec2(pressed ? 1.0f : 0.0f, 0.0f)});
}

void InputSystem::SetPosition(glm::vec2& state, InputDevice device, std::uint16_t index, glm::vec2 position,
                              std::vector<detail::ControlChange>& changes) {
    // An unchanged position is not reported, so a click without movement yields only the button
    // change.
    if (state == position) return;
    state = position;
    changes.push_back({{device, index}, detail::ControlKind::Vector2, position});
}

void InputSystem::Apply(const RawInputEvent& event, std::vector<detail::ControlChange>& changes) {
    // Recorded before any change is delivered, and even when the event turns out to change
    // nothing.
    hub->lastDevice = event.device;
    switch (event.device) {
        case InputDevice::Mouse: {
            hub->lastPointerDevice = InputDevice::Mouse;
            // The position first, so that a press reads where it happened.
            SetPosition(mousePosition, InputDevice::Mouse, detail::MousePosition, event.position, changes);
            if (event.type == RawInputType::PointerMove) return;
            if (event.pointerId < 0 || event.pointerId > 2) return;  // buttons this system has no control for
            // Ids 0 to 2 select the array slot, and added to MouseLeft they give the control
            // index.
            const auto button = static_cast<std::uint16_t>(event.pointerId);
            SetButton(mouseButtons[button], InputDevice::Mouse,
                      static_cast<std::uint16_t>(detail::MouseLeft + button),
                      event.type == RawInputType::PointerDown, changes);
            return;
        }
        case InputDevice::Touchscreen: {
            hub->lastPointerDevice = InputDevice::Touchscreen;
            // Only the primary touch (the first finger down, until it lifts) has controls.
            if (event.type == RawInputType::PointerDown && !primaryFinger) primaryFinger = event.pointerId;
            // Say finger 7 goes down, then 9: events of 9 are dropped. After 7 lifts, 9 is still
            // ignored until a finger goes down anew.
            if (!primaryFinger || *primaryFinger != event.pointerId) return;
            SetPosition(touchPosition, InputDevice::Touchscreen, detail::TouchPosition, event.position,
                        changes);
            if (event.type == RawInputType::PointerMove) return;
            const bool down = event.type == RawInputType::PointerDown;
            SetButton(touchPress, InputDevice::Touchscreen, detail::TouchPress, down, changes);
            // Cleared only on lifting, after the release has been recorded, so the next finger
            // down can become primary.
            if (!down) primaryFinger.reset();
            return;
        }
        case InputDevice::Keyboard: {
            const std::uint16_t index = KeyIndexOrThrow(event.key);
            if (detail::SidesOf(index)) return;  // either-side keys follow their two keys only
            SetButton(keys[index], InputDevice::Keyboard, index, event.type == RawInputType::KeyDown,
                      changes);
            if (auto either = detail::EitherSideKeyOf(index)) {
                const auto sides = *detail::SidesOf(*either);
                // Derived from both sides. With leftCtrl and rightCtrl held, releasing one leaves
                // "ctrl" pressed and reports no change for it; releasing the second reports its
                // release.
                SetButton(keys[*either], InputDevice::Keyboard, *either,
                          keys[sides.first].pressed || keys[sides.second].pressed, changes);
            }
            return;
        }
    }
}

glm::vec2 InputSystem::PointerPosition() const {
    return hub->lastPointerDevice == InputDevice::Touchscreen ? touchPosition : mousePosition;
}

std::optional<InputDevice> InputSystem::LastPointerDevice() const {
    return hub->lastPointerDevice;
}

std::optional<InputDevice> InputSystem::LastUsedDevice() const {
    return hub->lastDevice;
}

bool InputSystem::IsKeyDown(std::string_view key) const {
    return keys[KeyIndexOrThrow(key)].pressed;
}

// A key pressed and released within one update answers true both here and in WasReleasedThisFrame,
// though IsKeyDown is already false.
bool InputSystem::WasPressedThisFrame(std::string_view key) const {
    return keys[KeyIndexOrThrow(key)].pressedUpdate == hub->updateCount && hub->updateCount > 0;
}

bool InputSystem::WasReleasedThisFrame(std::string_view key) const {
    return keys[KeyIndexOrThrow(key)].releasedUpdate == hub->updateCount && hub->updateCount > 0;
}

// Gives nullptr for an index that is not a button of the device, such as a position control.
const InputSystem::ButtonState* InputSystem::Button(InputDevice device, std::uint16_t index) const {
    switch (device) {
        case InputDevice::Mouse:
            return index >= detail::MouseLeft && index <= detail::MouseMiddle
                       ? &mouseButtons[index - detail::MouseLeft]
                       : nullptr;
        case InputDevice::Touchscreen:
            return index == detail::TouchPress ? &touchPress : nullptr;
        case InputDevice::Keyboard:
            return index < keys.size() ? &keys[index] : nullptr;
    }
    return nullptr;
}

template <class F>
bool InputSystem::AnyButton(std::string_view path, F&& test) const {
    const detail::ControlMatcher matcher = detail::ResolveControlPath(path);
    // Refusing position controls here also ensures that the Button lookups below do not return
    // nullptr.
    if (matcher.kind != detail::ControlKind::Button) {
        throw std::invalid_argument("\"" + std::string(path) + "\" is not a button control");
    }
    // A negative index means the path has no control on that device. "<Pointer>/press" has one on
    // both, so either can satisfy the test.
    if (matcher.mouse >= 0 && test(*Button(InputDevice::Mouse, static_cast<std::uint16_t>(matcher.mouse))))
        return true;
    if (matcher.touch >= 0 &&
        test(*Button(InputDevice::Touchscreen, static_cast<std::uint16_t>(matcher.touch))))
        return true;
    for (std::uint16_t k = 0; k < keys.size(); ++k) {
        if (matcher.Matches({InputDevice::Keyboard, k}) && test(keys[k])) return true;
    }
    return false;
}

bool InputSystem::IsControlPressed(std::string_view path) const {
    return AnyButton(path, [](const ButtonState& s) { return s.pressed; });
}

bool InputSystem::WasControlPressedThisFrame(std::string_view path) const {
    const std::int64_t update = hub->updateCount;
    return update > 0 &&
           AnyButton(path, [update](const ButtonState& s) { return s.pressedUpdate == update; });
}

}  // namespace engine
