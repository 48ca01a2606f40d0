#pragma once
// Raw device events as the input system receives them: pointer presses, moves and releases from the mouse
// or the touch screen, and key presses. The window runner translates SDL events into these; tests and the
// autoplay bot inject them through InputEventQueue.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

/// A device the input system knows.
enum class InputDevice : std::uint8_t { Mouse, Touchscreen, Keyboard };

/// The device's layout name as control paths write it ("Mouse", "Touchscreen", "Keyboard").
std::string_view InputDeviceName(InputDevice device);

/// What happened.
enum class RawInputType : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

/// Mouse buttons, as RawInputEvent::pointerId carries them for mouse presses.
inline constexpr int MouseLeftButton = 0;
inline constexpr int MouseRightButton = 1;
inline constexpr int MouseMiddleButton = 2;

/// One raw event.
struct RawInputEvent {
    RawInputType type = RawInputType::PointerMove;
    /// Mouse or Touchscreen for pointer events, Keyboard for key events.
    InputDevice device = InputDevice::Mouse;
    /// Screen position in pixels (origin top left); pointer events only.
    glm::vec2 position{0.0f};
    /// Mouse presses and releases: the button (MouseLeftButton ...); touch: the finger's id.
    std::int64_t pointerId = 0;
    /// Key events: the key's control name ("a", "leftCtrl", "f1"), see KeyNames.h.
    std::string key;
    /// Seconds on the input system's clock; InputEventQueue stamps events pushed without a time.
    double time = -1.0;
};

}  // namespace engine
