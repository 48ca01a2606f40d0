/*
 * Checks how a window is opened, how opening fails, and how SDL events become engine events. The
 * first tests steer SDL's choice of display through environment variables and expect a failure to
 * come back as text in the result instead of ending the process. The rest share a hidden window of
 * 120 x 200 and are skipped when none can be opened. The event test pushes hand-made events into
 * SDL's queue and reads them back through PollEvents, so the queue has to be drained beforehand.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

/// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // A null value removes the variable, which is not the same as setting it to an empty string.
    // The old value has to be remembered before the change.
    void Set(const char* name, const char* value) {
        Remember(name);
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvGuard() {
        // Undone last to first: when one name was set twice, the second entry holds the value from
        // the first Set, so the oldest entry must be restored last.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    // The text is copied because the pointer from getenv may stop being valid once the variable is
    // changed. nullopt marks a variable that did not exist, so the destructor removes it again
    // instead of leaving it empty.
    void Remember(const char* name) {
        const char* old = std::getenv(name);
        saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(Window, AMissingDisplayIsAnErrorTextNotAnAbort) {
    EnvGuard env;
    env.Set("SDL_VIDEODRIVER", "x11");
    // A display number no server is expected to use, so the x11 driver is chosen but cannot
    // connect.
    env.Set("DISPLAY", ":65000");
    const auto result = engine::Window::Create();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_NE(result.error.find("Window: no display available"), std::string::npos) << result.error;
    // SDL_WasInit returns the mask of those asked-for subsystems that are running, so zero means
    // the failed attempt left nothing initialised.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video subsystem is released again";
}

TEST(Window, AVisibleWindowNeverLandsOnAnInvisibleDriver) {
    // Declared before the result, so a window that did open is destroyed before the environment
    // changes back.
    EnvGuard env;
    // With the three variables gone SDL picks a driver by itself. Failure and success both pass,
    // as long as a window that opens is not on one of the two drivers that display nothing.
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    const auto result = engine::Window::Create();
    if (result) {
        // Some real display system answered (a console with KMS); then it must not be SDL's stand-in.
        EXPECT_NE(result.window->VideoDriver(), "offscreen");
        EXPECT_NE(result.window->VideoDriver(), "dummy");
    } else {
        EXPECT_NE(result.error.find("Window: no display available"), std::string::npos) << result.error;
    }
}

TEST(Window, UnknownDriverNamesAreReported) {
    EnvGuard env;
    env.Set("SDL_VIDEODRIVER", "no-such-driver");
    const auto result = engine::Window::Create();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error.find("no-such-driver"), std::string::npos)
        << "SDL's reason is kept: " << result.error;
}

/// A hidden window; skipped where neither a display nor SDL's off-screen driver can give one.
class HiddenWindow : public testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and the test body is not run, so the tests can use window
    // without checking it.
    void SetUp() override {
        engine::WindowDesc desc;
        desc.hidden = true;
        desc.width = 120;
        desc.height = 200;
        auto created = engine::Window::Create(desc);
        if (!created) {
            GTEST_SKIP() << created.error;
        }
        window = std::move(created.window);
        // Whatever the system queued on opening (exposure, focus) is not what these tests look at.
        window->PollEvents();
    }

    // SDL_PushEvent copies the event, so the caller may go on reusing its own. It returns 1 when
    // queued, 0 when filtered out and a negative number on error. A failed assertion leaves this
    // helper but not the test that called it.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    std::unique_ptr<engine::Window> window;
};

TEST_F(HiddenWindow, HasAPortraitDrawableAndACoreContext) {
    EXPECT_TRUE(window->Hidden());
    EXPECT_EQ(window->Size(), glm::ivec2(120, 200));
    const glm::ivec2 drawable = window->DrawableSize();
    EXPECT_GE(drawable.x, 120);
    // The ratio is compared by cross-multiplying, so integers suffice: at twice the density, 240 x
    // 400 gives 240 * 200 = 400 * 120 = 48000.
    EXPECT_EQ(drawable.x * 200, drawable.y * 120) << "high-DPI scaling keeps the shape";
    EXPECT_GE(window->DisplayDpi(), 0.0f);
    EXPECT_FALSE(window->VideoDriver().empty());
    // Both epoxy calls ask the current context, so creating the window must have made one current.
    // The version is ten times the major number plus the minor: 33 is 3.3.
    EXPECT_TRUE(epoxy_is_desktop_gl());
    EXPECT_GE(epoxy_gl_version(), 33);
    window->Swap();
}

TEST_F(HiddenWindow, TranslatesSdlEventsIntoPlainOnes) {
    const Uint32 id = SDL_GetWindowID(window->NativeWindow());
    // Mouse events come in window coordinates but the engine reports drawable pixels; the two
    // differ on high-DPI displays.
    const glm::vec2 scale = glm::vec2(window->DrawableSize()) / glm::vec2(window->Size());

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Push(e);
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's echo of a touch: dropped, the finger event speaks for it
    Push(e);
    // SDL_Event is a union: clearing it keeps bytes of the mouse button event from being read as
    // fields of the next kind.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = 30;
    e.motion.y = 40;
    e.motion.state = SDL_BUTTON_LMASK;
    Push(e);
    e = {};
    // Finger positions are fractions of the window from 0 to 1, so the expected pixels below come
    // from the drawable size and not from scale.
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Push(e);
    // The other fields are kept, so the release carries the same finger id and place.
    e.type = SDL_FINGERUP;
    Push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.repeat = 1;
    Push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id + 100;  // another window's
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Must be dropped: eleven events go in and nine come out, the other missing one being the
    // touch echo.
    Push(e);
    e.window.windowID = id;
    Push(e);
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    // The event's own size fields stay zero; the size expected below is the window's drawable
    // size.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(e);
    e = {};
    e.type = SDL_QUIT;
    Push(e);

    const auto events = window->PollEvents();
    using T = engine::InputEventType;
    std::vector<T> types;
    types.reserve(events.size());
    for (const auto& ev : events) {
        types.push_back(ev.type);
    }
    // Asserted, as the indexes below rely on nine events in this order.
    ASSERT_EQ(types, (std::vector<T>{T::PointerDown, T::PointerMove, T::PointerDown, T::PointerUp, T::KeyDown,
                                     T::FocusLost, T::Minimised, T::Resized, T::Quit}));
    EXPECT_EQ(events[0].device, engine::PointerDevice::Mouse);
    // pointerId holds the button for a mouse and the finger id for a touch; device tells which it
    // is.
    EXPECT_EQ(events[0].pointerId, SDL_BUTTON_LEFT);
    EXPECT_EQ(events[0].position, glm::vec2(10, 20) * scale);
    EXPECT_TRUE(events[0].pressed);
    EXPECT_TRUE(events[1].pressed) << "moved with the button held";
    EXPECT_EQ(events[1].position, glm::vec2(30, 40) * scale);
    EXPECT_EQ(events[2].device, engine::PointerDevice::Touch);
    EXPECT_EQ(events[2].pointerId, 7);
    EXPECT_EQ(events[2].position, glm::vec2(0.5f, 0.25f) * glm::vec2(window->DrawableSize()));
    EXPECT_FALSE(events[3].pressed);
    EXPECT_EQ(events[4].key, SDLK_ESCAPE);
    EXPECT_EQ(events[4].keyName, "Escape");
    EXPECT_TRUE(events[4].repeat);
    EXPECT_EQ(events[7].size, window->DrawableSize());
    EXPECT_TRUE(window->PollEvents().empty()) << "events are handed out once";
}

}  // namespace
