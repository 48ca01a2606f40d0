#pragma once
// Concrete controls of the three devices, the key table, and binding paths resolved to the controls they
// match. Private to engine.input.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "RawInputEvent.h"

namespace engine::detail {

/// Whether a control carries a pressed/released value or a 2D position.
enum class ControlKind : std::uint8_t { Button, Vector2 };

/// Control indices of the mouse and the touch screen.
enum MouseControl : std::uint16_t { MousePosition = 0, MouseLeft = 1, MouseRight = 2, MouseMiddle = 3 };
enum TouchControl : std::uint16_t { TouchPosition = 0, TouchPress = 1 };

/// One concrete control: a device and its control index (the key index for the keyboard).
struct ControlRef {
    InputDevice device = InputDevice::Mouse;
    std::uint16_t index = 0;
    bool operator==(const ControlRef&) const = default;
};

/// A control whose value changed while one raw event was applied.
struct ControlChange {
    ControlRef control;
    ControlKind kind = ControlKind::Button;
    /// The new value: the position for Vector2 controls, x = 1 or 0 for buttons.
    glm::vec2 value{0.0f};
};

/// Number of keys in the key table, the either-side keys included.
std::uint16_t KeyCount();
/// Index of the key `name` (any case), or nothing.
std::optional<std::uint16_t> KeyIndex(std::string_view name);
/// Canonical control name of the key at `index`.
const std::string& KeyNameAt(std::uint16_t index);
/// For "leftCtrl"/"rightCtrl" (and the alt and shift pairs): the index of the either-side key; else nothing.
std::optional<std::uint16_t> EitherSideKeyOf(std::uint16_t index);
/// The two one-side keys of an either-side key index.
std::optional<std::pair<std::uint16_t, std::uint16_t>> SidesOf(std::uint16_t eitherSideIndex);

/// The path of a concrete control ("<Mouse>/leftButton", "<Touchscreen>/primaryTouch/press", "<Keyboard>/a"),
/// kept for the whole run, so callbacks may name it without a copy.
const std::string& ControlPath(ControlRef control);
/// The kind of a concrete control.
ControlKind KindOf(ControlRef control);

/// A binding path resolved to the concrete controls it matches.
struct ControlMatcher {
    ControlKind kind = ControlKind::Button;
    int mouse = -1;  ///< mouse control index, or -1
    int touch = -1;  ///< touch control index, or -1
    int key = -1;    ///< key index, or -1
    bool anyKey = false;

    bool Matches(ControlRef control) const;
};

/// Resolves "<Pointer>/position", "<Pointer>/press", "<Mouse>/leftButton", "<Mouse>/rightButton",
/// "<Mouse>/middleButton", "<Mouse>/position", "<Mouse>/press", "<Touchscreen>/primaryTouch/press",
/// "<Touchscreen>/primaryTouch/position", "<Touchscreen>/press", "<Touchscreen>/position",
/// "<Keyboard>/<key>" and "<Keyboard>/anyKey" (all without regard to case). Throws std::invalid_argument
/// naming the path when it matches no control.
ControlMatcher ResolveControlPath(std::string_view path);

/// Lower-case copy (ASCII).
std::string ToLower(std::string_view text);
/// Equal without regard to ASCII case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::detail
