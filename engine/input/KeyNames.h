#pragma once
// Keyboard keys by control name, as "<Keyboard>/name" binding paths and InputEventQueue::InjectKey write
// them: letters "a".."z", digits "0".."9", "f1".."f12", "space", "enter", "escape", "tab", "backspace",
// "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "leftShift", "rightShift", the arrows "upArrow" ...
// and the either-side keys "ctrl", "alt" and "shift", which are held while either of their keys is.
// Names compare without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The canonical control name of `name` ("LEFTCTRL" gives "leftCtrl"), or nothing for an unknown key.
std::optional<std::string> CanonicalKeyName(std::string_view name);

/// The control name of the key SDL calls `sdlKeyName` (SDL_GetKeyName: "A", "Left Ctrl", "Return",
/// "Up", "F1"), or nothing when the key has no control here.
std::optional<std::string> KeyNameFromSdl(std::string_view sdlKeyName);

/// Every key's control name, the either-side keys last.
const std::vector<std::string>& AllKeyNames();

}  // namespace engine
