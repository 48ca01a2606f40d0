#pragma once
// The SDL2 window with its OpenGL 3.3 core context and event pump. Creation never aborts: when no
// display (or no suitable GL) exists, Create gives an error text instead of a window.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/window/InputEvent.h"
#include "engine/window/WindowDesc.h"

struct SDL_Window;

namespace engine {

class Window;

/// Either a window or the reason there is none.
struct WindowResult {
    std::unique_ptr<Window> window;
    std::string error;

    explicit operator bool() const { return window != nullptr; }
};

/// Owns the SDL window and its GL context, current on the creating thread. Main thread only;
/// at most one window at a time.
class Window {
public:
    /// Opens the window and makes its context current; on failure the result carries the error text
    /// (SDL's message included) and SDL's video subsystem is left as it was.
    static WindowResult Create(const WindowDesc& desc = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Every event since the last call, oldest first.
    std::vector<InputEvent> PollEvents();
    /// Shows the frame drawn into the window's framebuffer (waits for vertical sync when enabled).
    void Swap();

    /// Size of the GL framebuffer in pixels.
    glm::ivec2 DrawableSize() const;
    /// Size in screen coordinates.
    glm::ivec2 Size() const;
    /// Diagonal DPI of the window's display; 0 when the system does not know it.
    float DisplayDpi() const;
    bool Hidden() const { return hidden; }
    /// Whether swaps wait for vertical sync (the driver may refuse).
    bool VsyncActive() const { return vsync; }
    /// The SDL video driver in use ("x11", "wayland", ...).
    std::string VideoDriver() const;
    void SetTitle(const std::string& title);

    /// For libraries that need SDL directly (the debug panel's backend). Keeps ownership.
    SDL_Window* NativeWindow() const { return window; }
    void* NativeGlContext() const { return context; }

private:
    Window(SDL_Window* window, void* context, bool hidden, bool vsync);
    glm::vec2 ToDrawable(float x, float y) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool hidden = false;
    bool vsync = false;
};

}  // namespace engine
