/*
 * Sorts window events into three paths: pointer and key events go to the input sink, quit and
 * resize are handled on the spot, and focus and minimise events change flags from which the pause
 * state is worked out and passed to the application.
 */
#include "engine/runner/detail/WindowEventRouter.h"

#include "engine/base/Log.h"

namespace engine::detail {

void WindowEventRouter::Handle(const WindowEvent& event) {
    switch (event.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerMove:
        case InputEventType::PointerUp:
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            if (input) {
                try {
                    input(event);
                } catch (...) {
                    // One failing handler must not take the window's event pump down with it.
                    Log::Exception(std::current_exception());
                }
            }
            return;
        case InputEventType::Quit:
            quit = true;
            return;
        case InputEventType::FocusLost:
            if (!ignoreFocus) focusLost = true;
            break;
        case InputEventType::FocusGained:
            focusLost = false;
            break;
        case InputEventType::Minimised:
            if (!ignoreFocus) minimised = true;
            break;
        case InputEventType::Restored:
            minimised = false;
            break;
        case InputEventType::Resized:
            if (onResize) onResize(event.size);
            return;
    }
    UpdatePause();
}

// The two flags are independent: a window that loses focus and is then minimised stays paused
// until both FocusGained and Restored have arrived.
void WindowEventRouter::UpdatePause() {
    application.NotifyPause(Paused());
}

}  // namespace engine::detail
