#pragma once
// The window runner's event handling, apart from SDL so it can be tested headless: pause on focus loss
// and minimise, quit, resize, and input events to the sink.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Application.h"
#include "engine/runner/WindowEvent.h"

namespace engine::detail {

/// Turns window events into application notifications and runner state. Main thread only.
class WindowEventRouter {
public:
    /// `ignoreFocus`: a hidden window never has focus, so its focus and minimise events are not pauses.
    WindowEventRouter(Application& application, bool ignoreFocus)
        : application(application), ignoreFocus(ignoreFocus) {}

    /// Called with the new drawable size on every resize.
    std::function<void(glm::ivec2)> onResize;
    /// Receives pointer and key events.
    InputSink input;

    /// Handles one event.
    void Handle(const WindowEvent& event);
    /// True while the window is in the background (focus lost or minimised).
    bool Paused() const { return focusLost || minimised; }
    /// True while frames should run: not paused, or the application runs in the background.
    bool ShouldRunFrames() const { return !Paused() || application.RunInBackground(); }
    /// True once the window asked to close.
    bool QuitReceived() const { return quit; }

private:
    void UpdatePause();

    Application& application;
    bool ignoreFocus;
    bool focusLost = false;
    bool minimised = false;
    bool quit = false;
};

}  // namespace engine::detail
