#pragma once
// Keyboard input for the selected UI element (an input field). The EventSystem selects an element that
// derives from IKeyboardHandler when a press lands on it, and hands it the injected text and keys.
#include <cstdint>
#include <string_view>

namespace engine {

/// Editing keys the UI understands; printable input arrives as text instead.
enum class UiKey : std::uint8_t { Backspace, Delete, Left, Right, Home, End, Return, Escape };

/// Receives selection changes and keyboard input from the EventSystem. Main thread only.
class IKeyboardHandler {
public:
    virtual ~IKeyboardHandler() = default;

    /// The element became the selected one.
    virtual void OnSelect() {}
    /// The element stopped being the selected one.
    virtual void OnDeselect() {}
    /// Typed text, UTF-8.
    virtual void OnTextInput(std::string_view text) { (void)text; }
    /// An editing key was pressed.
    virtual void OnKey(UiKey key) { (void)key; }

protected:
    IKeyboardHandler() = default;
    IKeyboardHandler(const IKeyboardHandler&) = default;
    IKeyboardHandler& operator=(const IKeyboardHandler&) = default;
};

}  // namespace engine
