/*
 * Defines which controls exist and how they are named. One key table, built on first use, gives
 * each key a fixed index and serves the lookups by control name, by SDL name and between one-side
 * and either-side keys. ResolveControlPath turns a binding path into a ControlMatcher, which is
 * then compared with the ControlRef of a change; ControlPath goes the other way, from a control to
 * its text. Control names and paths are matched without regard to case, and unknown paths throw.
 */
#include "engine/input/detail/Controls.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/input/KeyNames.h"

namespace engine::detail {

namespace {

struct KeyEntry {
    std::string name;
    std::string sdlName;
    std::string path;  // "<Keyboard>/name", made once: every callback of a key action names it
};

// One-side modifier keys come in pairs so that the either-side keys can be derived from them.
const char* const eitherSide[][3] = {
    {"ctrl", "leftCtrl", "rightCtrl"}, {"alt", "leftAlt", "rightAlt"}, {"shift", "leftShift", "rightShift"}};

// A key's index is its position in keys, and names has the same order. The maps and the
// either-side arrays store such indexes, so keys must not be reordered once they are filled.
struct KeyTable {
    std::vector<KeyEntry> keys;
    std::unordered_map<std::string, std::uint16_t> byLowerName;
    std::unordered_map<std::string, std::uint16_t> bySdlName;
    std::vector<std::string> names;
    std::array<std::uint16_t, 3> either{};
    std::array<std::array<std::uint16_t, 2>, 3> sides{};

    // Letters take indexes 0 to 25, digits 26 to 35, f1 to f12 36 to 47, and the named keys start
    // at 48. That puts leftCtrl at 63 and rightCtrl at 64, with the either-side keys last, "ctrl"
    // at 82.
    KeyTable() {
        for (char c = 'a'; c <= 'z'; ++c)
            keys.push_back({std::string(1, c), std::string(1, char(c - 'a' + 'A'))});
        for (char c = '0'; c <= '9'; ++c) keys.push_back({std::string(1, c), std::string(1, c)});
        for (int i = 1; i <= 12; ++i) keys.push_back({fmt::format("f{}", i), fmt::format("F{}", i)});
        const std::pair<const char*, const char*> named[] = {
            {"space", "Space"},
            {"enter", "Return"},
            {"escape", "Escape"},
            {"tab", "Tab"},
            {"backspace", "Backspace"},
            {"delete", "Delete"},
            {"insert", "Insert"},
            {"home", "Home"},
            {"end", "End"},
            {"pageUp", "PageUp"},
            {"pageDown", "PageDown"},
            {"upArrow", "Up"},
            {"downArrow", "Down"},
            {"leftArrow", "Left"},
            {"rightArrow", "Right"},
            {"leftCtrl", "Left Ctrl"},
            {"rightCtrl", "Right Ctrl"},
            {"leftAlt", "Left Alt"},
            {"rightAlt", "Right Alt"},
            {"leftShift", "Left Shift"},
            {"rightShift", "Right Shift"},
            {"leftMeta", "Left GUI"},
            {"rightMeta", "Right GUI"},
            {"backquote", "`"},
            {"minus", "-"},
            {"equals", "="},
            {"leftBracket", "["},
            {"rightBracket", "]"},
            {"semicolon", ";"},
            {"quote", "'"},
            {"comma", ","},
            {"period", "."},
            {"slash", "/"},
            {"backslash", "\\"},
        };
        for (const auto& [name, sdl] : named) keys.push_back({name, sdl});
        // They have no SDL name because they are derived, not reported; the loop below keeps them
        // out of bySdlName.
        for (const auto& row : eitherSide) keys.push_back({row[0], ""});
        for (std::uint16_t i = 0; i < keys.size(); ++i) {
            byLowerName.emplace(ToLower(keys[i].name), i);
            if (!keys[i].sdlName.empty()) bySdlName.emplace(keys[i].sdlName, i);
            names.push_back(keys[i].name);
            keys[i].path = "<Keyboard>/" + keys[i].name;
        }
        for (size_t r = 0; r < 3; ++r) {
            // Row r of either and sides belongs to row r of eitherSide: row 0 becomes 82 with the
            // sides 63 and 64. A name missing from the table makes at() throw while the table is
            // being built.
            either[r] = byLowerName.at(ToLower(eitherSide[r][0]));
            sides[r] = {byLowerName.at(ToLower(eitherSide[r][1])), byLowerName.at(ToLower(eitherSide[r][2]))};
        }
    }
};

// The table lives until the program ends, so references to names and paths taken from it stay
// valid.
const KeyTable& Keys() {
    static const KeyTable table;
    return table;
}

[[noreturn]] void UnknownPath(std::string_view path) {
    throw std::invalid_argument(fmt::format("unknown control path \"{}\"", path));
}

}  // namespace

std::string ToLower(std::string_view text) {
    std::string out(text);
    // Changes only A to Z and ignores the locale; bytes of multi-byte UTF-8 characters pass
    // through unchanged.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Comparing sizes first spares the two lowered copies for most mismatches; ToLower keeps the
    // length.
    return a.size() == b.size() && ToLower(a) == ToLower(b);
}

std::uint16_t KeyCount() {
    return static_cast<std::uint16_t>(Keys().keys.size());
}

std::optional<std::uint16_t> KeyIndex(std::string_view name) {
    const auto& table = Keys();
    auto it = table.byLowerName.find(ToLower(name));
    if (it == table.byLowerName.end()) return std::nullopt;
    return it->second;
}

// Throws std::out_of_range for an index past the table.
const std::string& KeyNameAt(std::uint16_t index) {
    return Keys().keys.at(index).name;
}

// For 63 or 64 (leftCtrl, rightCtrl) this gives 82 (ctrl); for "a" or for "ctrl" itself, nothing.
std::optional<std::uint16_t> EitherSideKeyOf(std::uint16_t index) {
    const auto& table = Keys();
    for (size_t r = 0; r < 3; ++r) {
        if (table.sides[r][0] == index || table.sides[r][1] == index) return table.either[r];
    }
    return std::nullopt;
}

// Has a value only for the three either-side keys, so callers also use it to test whether a key is
// one of them.
std::optional<std::pair<std::uint16_t, std::uint16_t>> SidesOf(std::uint16_t eitherSideIndex) {
    const auto& table = Keys();
    for (size_t r = 0; r < 3; ++r) {
        if (table.either[r] == eitherSideIndex) return std::pair{table.sides[r][0], table.sides[r][1]};
    }
    return std::nullopt;
}

const std::string& ControlPath(ControlRef control) {
    switch (control.device) {
        case InputDevice::Mouse: {
            // The order must follow the mouse control indexes, since the index picks the entry
            // directly.
            static const std::string names[] = {"<Mouse>/position", "<Mouse>/leftButton",
                                                "<Mouse>/rightButton", "<Mouse>/middleButton"};
            return names[control.index];
        }
        case InputDevice::Touchscreen: {
            static const std::string position = "<Touchscreen>/primaryTouch/position";
            static const std::string press = "<Touchscreen>/primaryTouch/press";
            return control.index == TouchPosition ? position : press;
        }
        case InputDevice::Keyboard:
            return Keys().keys.at(control.index).path;
    }
    static const std::string none;
    return none;
}

ControlKind KindOf(ControlRef control) {
    if (control.device == InputDevice::Mouse && control.index == MousePosition) return ControlKind::Vector2;
    if (control.device == InputDevice::Touchscreen && control.index == TouchPosition)
        return ControlKind::Vector2;
    return ControlKind::Button;
}

bool ControlMatcher::Matches(ControlRef control) const {
    switch (control.device) {
        case InputDevice::Mouse:
            return mouse == control.index;
        case InputDevice::Touchscreen:
            return touch == control.index;
        case InputDevice::Keyboard:
            // Either-side keys are left out of anyKey, because one press of leftCtrl also changes
            // "ctrl" and would match twice.
            return anyKey ? !SidesOf(control.index) : key == control.index;
    }
    return false;
}

// Splits "<layout>/control" and looks both parts up in lower case. In "<Keyboard>/leftCtrl" the
// '>' is at 9, so the layout is the 8 characters from 1 and the control starts at 11.
ControlMatcher ResolveControlPath(std::string_view path) {
    const size_t close = path.find('>');
    // The length is tested before the character after '>' is read. A path that ends at the slash
    // gets through here and fails below as an unknown control.
    if (path.empty() || path.front() != '<' || close == std::string_view::npos || close + 1 >= path.size() ||
        path[close + 1] != '/') {
        UnknownPath(path);
    }
    const std::string layout = ToLower(path.substr(1, close - 1));
    const std::string control = ToLower(path.substr(close + 2));
    ControlMatcher m;
    if (layout == "pointer") {
        if (control == "position") {
            // A pointer path fills both the mouse and the touch index, so a single binding answers
            // to either device.
            m = {ControlKind::Vector2, MousePosition, TouchPosition};
        } else if (control == "press") {
            m = {ControlKind::Button, MouseLeft, TouchPress};
        } else {
            UnknownPath(path);
        }
    } else if (layout == "mouse") {
        if (control == "position") {
            m = {ControlKind::Vector2, MousePosition};
        } else if (control == "leftbutton" || control == "press") {
            m = {ControlKind::Button, MouseLeft};
        } else if (control == "rightbutton") {
            m = {ControlKind::Button, MouseRight};
        } else if (control == "middlebutton") {
            m = {ControlKind::Button, MouseMiddle};
        } else {
            UnknownPath(path);
        }
    } else if (layout == "touchscreen") {
        if (control == "position" || control == "primarytouch/position") {
            // The -1 says that no mouse control matches.
            m = {ControlKind::Vector2, -1, TouchPosition};
        } else if (control == "press" || control == "primarytouch/press") {
            m = {ControlKind::Button, -1, TouchPress};
        } else {
            UnknownPath(path);
        }
    } else if (layout == "keyboard") {
        m.kind = ControlKind::Button;
        // Tested before the table lookup because "anykey" is not a key and has no index.
        if (control == "anykey") {
            m.anyKey = true;
        } else if (auto index = KeyIndex(control)) {
            m.key = *index;
        } else {
            UnknownPath(path);
        }
    } else {
        UnknownPath(path);
    }
    return m;
}

}  // namespace engine::detail

namespace engine {

std::string_view InputDeviceName(InputDevice device) {
    switch (device) {
        case InputDevice::Mouse:
            return "Mouse";
        case InputDevice::Touchscreen:
            return "Touchscreen";
        case InputDevice::Keyboard:
            return "Keyboard";
    }
    return "?";
}

// Looks the name up without regard to case and returns the table's spelling, which is how the
// event queue settles the keys it is given.
std::optional<std::string> CanonicalKeyName(std::string_view name) {
    if (auto index = detail::KeyIndex(name)) return detail::KeyNameAt(*index);
    return std::nullopt;
}

std::optional<std::string> KeyNameFromSdl(std::string_view sdlKeyName) {
    const auto& table = detail::Keys();
    // SDL names are matched exactly, so "Left Ctrl" gives "leftCtrl" while "left ctrl" gives
    // nothing.
    auto it = table.bySdlName.find(std::string(sdlKeyName));
    if (it == table.bySdlName.end()) {
        // SDL names letters in upper case, but accept either.
        if (sdlKeyName.size() == 1) return CanonicalKeyName(sdlKeyName);
        return std::nullopt;
    }
    return table.keys[it->second].name;
}

const std::vector<std::string>& AllKeyNames() {
    return detail::Keys().names;
}

}  // namespace engine
