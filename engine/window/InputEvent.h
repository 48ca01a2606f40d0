#pragma once
// Input and window events as plain values, independent of SDL, in the order the window received them.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

enum class InputEventType : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Quit,
    FocusLost,
    FocusGained,
    Minimised,
    Restored,
    /// The drawable size changed; `size` holds the new one.
    Resized,
};

/// What produced a pointer event.
enum class PointerDevice : std::uint8_t { Mouse, Touch };

/// One event. Pointer fields are set for pointer events, key fields for key events, `size` for Resized.
struct InputEvent {
    InputEventType type = InputEventType::Quit;

    /// Position in drawable pixels (origin top left), so it matches what the renderer draws.
    glm::vec2 position{0.0f};
    PointerDevice device = PointerDevice::Mouse;
    /// Mouse: the button (1 left, 2 middle, 3 right; 0 for moves). Touch: the finger's id.
    std::int64_t pointerId = 0;
    /// Mouse moves: true while any button is held. Touch moves: always true.
    bool pressed = false;

    /// SDL keycode (printable keys are their lowercase ASCII code) and its name ("Escape", "F1", "A").
    std::int32_t key = 0;
    std::string keyName;
    /// Key held down long enough to repeat.
    bool repeat = false;

    /// New drawable size in pixels.
    glm::ivec2 size{0};
};

}  // namespace engine
