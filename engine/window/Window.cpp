/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into InputEvent values.
 * Create acquires the video subsystem, the window and the context in that order, and each failure
 * releases what was already acquired before returning an error text. The destructor releases the
 * same three in reverse. PollEvents drains the queue and converts mouse and finger positions to
 * drawable pixels, so both devices share one coordinate space.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Returns a copy, because SDL keeps the message in a buffer that later SDL calls may overwrite.
std::string SdlError() {
    const char* e = SDL_GetError();
    return e != nullptr && *e != '\0' ? e : "no details";
}

// A null driver, meaning video is not initialised, counts as not virtual.
bool IsVirtualDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// Takes over the window, the context and the caller's video subsystem reference; the destructor
// gives up all three.
Window::Window(SDL_Window* w, void* c, bool h, bool v) : window(w), context(c), hidden(h), vsync(v) {}

WindowResult Window::Create(const WindowDesc& desc) {
    // Touch and mouse are reported separately; without these SDL would echo each as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return {nullptr, "Window: no display available (" + SdlError() + ")"};
    }
    // Balances the SDL_InitSubSystem above, so use it only after that has succeeded. Callers build
    // the message as the argument, which reads SDL's error before the subsystem shuts down.
    auto fail = [](std::string message) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return WindowResult{nullptr, std::move(message)};
    };
    // Without a display SDL falls back to its off-screen driver. That serves hidden windows, but a
    // visible window nobody can see would look like success, so it is refused unless asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as not asked for.
    if (!desc.hidden && IsVirtualDriver(driver) && (requested == nullptr || *requested == '\0')) {
        return fail(std::string("Window: no display available (only SDL's '") + driver +
                    "' video driver works)");
    }

    // Attributes have to be set before SDL_CreateWindow, since the window's pixel format is chosen
    // from them. The reset drops values left by earlier GL setup in the process.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Without multisampling the renderer draws straight into the window, so it needs a depth buffer here;
    // multisampled frames go through the renderer's own framebuffer and are copied in.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Zero or negative sizes are raised to 1 pixel.
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(desc.width, 1), std::max(desc.height, 1), flags);
    if (window == nullptr) {
        return fail("Window: cannot open a window (" + SdlError() + ")");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        // Copied before the cleanup, which could replace SDL's message with another.
        const std::string error = SdlError();
        SDL_DestroyWindow(window);
        return fail("Window: no OpenGL 3.3 core context (" + error + ")");
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        const std::string error = SdlError();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return fail("Window: cannot make the OpenGL context current (" + error + ")");
    }
    bool vsync = false;
    // `vsync` records what the driver accepted rather than what was requested, and VsyncActive()
    // reports it.
    if (desc.vsync) {
        vsync = SDL_GL_SetSwapInterval(1) == 0;
    }
    // Also reached after a refusal, so swapping is set to immediate explicitly instead of staying
    // at the driver's default.
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return {std::unique_ptr<Window>(new Window(window, context, desc.hidden, vsync)), {}};
}

Window::~Window() {
    // The context is detached before it is deleted, and the window must outlive it. The subsystem
    // goes last because the calls above still need it.
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

float Window::DisplayDpi() const {
    const int display = SDL_GetWindowDisplayIndex(window);
    float diagonal = 0.0f;
    // A negative index means SDL could not tell the display. That, a failed query and a zero,
    // negative or non-finite value all come back as 0, so callers have one "unknown" case to test.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) {
        return 0.0f;
    }
    return std::isfinite(diagonal) && diagonal > 0.0f ? diagonal : 0.0f;
}

std::string Window::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window, title.c_str());
}

void Window::Swap() {
    SDL_GL_SwapWindow(window);
}

// Mouse events arrive in window coordinates, which differ from pixels on high-DPI displays. With
// an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 100). A window without area
// returns the point unscaled, avoiding a division by zero.
glm::vec2 Window::ToDrawable(float x, float y) const {
    const glm::ivec2 size = Size();
    const glm::ivec2 drawable = DrawableSize();
    if (size.x <= 0 || size.y <= 0) {
        return {x, y};
    }
    return {x * static_cast<float>(drawable.x) / static_cast<float>(size.x),
            y * static_cast<float>(drawable.y) / static_cast<float>(size.y)};
}

std::vector<InputEvent> Window::PollEvents() {
    std::vector<InputEvent> events;
    const Uint32 id = SDL_GetWindowID(window);
    SDL_Event e;
    // Inside the switch, `break` leads to the push at the bottom, while `continue` goes on to the
    // next SDL event and drops this one. A new case must end in the right one of the two.
    while (SDL_PollEvent(&e) != 0) {
        // The filter sees the raw event before any translation or window check; returning true
        // consumes it.
        if (rawFilter && rawFilter(e)) continue;
        InputEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = InputEventType::Quit;
                break;
            case SDL_WINDOWEVENT:
                // Only window events are matched against this window's id; the pointer and key
                // cases below accept any.
                if (e.window.windowID != id) {
                    continue;
                }
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.type = InputEventType::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.type = InputEventType::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.type = InputEventType::Minimised;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.type = InputEventType::Restored;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.type = InputEventType::Resized;
                        // Asked from the window because SDL's event carries screen coordinates.
                        // The size is the one at polling time, so several queued resizes report
                        // the same value.
                        out.size = DrawableSize();
                        break;
                    default:
                        continue;
                }
                break;
            // Mobile systems send these when the app leaves or returns to the screen; they map to
            // the same pair as minimising on a desktop.
            case SDL_APP_DIDENTERBACKGROUND:
                out.type = InputEventType::Minimised;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.type = InputEventType::Restored;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL synthesises from touches are dropped, since the finger
                // cases already report the touch and it would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) {
                    continue;
                }
                out.type =
                    e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
                out.device = PointerDevice::Mouse;
                out.pointerId = e.button.button;
                out.position = ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                out.pressed = e.type == SDL_MOUSEBUTTONDOWN;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) {
                    continue;
                }
                out.type = InputEventType::PointerMove;
                out.device = PointerDevice::Mouse;
                out.position = ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // `state` is a mask of the held buttons, so nonzero means at least one is down.
                // `pointerId` keeps its default 0 for moves.
                out.pressed = e.motion.state != 0;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                out.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                           : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                    : InputEventType::PointerMove;
                out.device = PointerDevice::Touch;
                out.pointerId = static_cast<std::int64_t>(e.tfinger.fingerId);
                // Finger positions are normalised to the window.
                const glm::ivec2 drawable = DrawableSize();
                // A finger at x 0.5 on a drawable 1600 wide lands at 800. ToDrawable would be
                // wrong here, as it expects window coordinates.
                out.position = {e.tfinger.x * static_cast<float>(drawable.x),
                                e.tfinger.y * static_cast<float>(drawable.y)};
                out.pressed = e.type != SDL_FINGERUP;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                out.key = e.key.keysym.sym;
                // The name is copied into the event at once, because SDL may reuse the returned
                // buffer on the next call.
                out.keyName = SDL_GetKeyName(e.key.keysym.sym);
                out.repeat = e.key.repeat != 0;
                break;
            // Other events, such as wheel and text input, produce no InputEvent; within this loop
            // the raw filter is the one place that can pick them up.
            default:
                continue;
        }
        events.push_back(std::move(out));
    }
    return events;
}

}  // namespace engine
