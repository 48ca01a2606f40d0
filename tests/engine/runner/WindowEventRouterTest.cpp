/*
 * Feeds hand-made window events to a router and checks what comes out: pause notifications on the
 * application, calls to the input and resize hooks, and the router's own answers about running
 * frames and quitting. No real window is needed, because Handle is called directly and its effects
 * can be checked as soon as it returns. Every case builds its own Application and router, so no
 * pause state carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/runner/detail/WindowEventRouter.h"
#include "tests/support/TestSupport.h"

using engine::InputEventType;
using engine::WindowEvent;
using engine::detail::WindowEventRouter;

namespace {

WindowEvent Event(InputEventType type) {
    WindowEvent e;
    e.type = type;
    return e;
}

TEST(WindowEventRouterTest, FocusAndMinimisePauseUntilBothAreBack) {
    using T = InputEventType;
    struct Case {
        const char* name;
        std::vector<T> events;
        // When true, neither losing focus nor being minimised is expected to pause: that case
        // lists no notifications and frames keep running.
        bool ignoreFocus;
        bool runInBackground;
        // Expected pause notifications in order, true for paused and false for resumed. Only
        // changes count: Minimised then FocusLost gives a single true, and Restored adds nothing
        // while focus is still away.
        std::vector<bool> notifications;
        // Checked apart from the notifications because the two can differ: with run-in-background
        // on, losing focus still reports true but frames go on.
        bool runsFrames;
    };
    const Case cases[] = {
        {"focus lost", {T::FocusLost}, false, false, {true}, false},
        {"focus back", {T::FocusLost, T::FocusGained}, false, false, {true, false}, true},
        {"minimised then focus lost, restored",
         {T::Minimised, T::FocusLost, T::Restored},
         false,
         false,
         {true},
         false},
        {"both back",
         {T::Minimised, T::FocusLost, T::Restored, T::FocusGained},
         false,
         false,
         {true, false},
         true},
        {"background runs on", {T::FocusLost}, false, true, {true}, true},
        {"hidden window has no focus", {T::FocusLost, T::Minimised}, true, false, {}, true},
        {"repeated loss notifies once", {T::FocusLost, T::FocusLost}, false, false, {true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Application application;
        application.SetRunInBackground(c.runInBackground);
        std::vector<bool> seen;
        // Subscribed before the first event so that no change is missed, and declared after seen
        // so that it is destroyed before the vector its callback writes to.
        auto subscription = application.OnPause([&seen](bool paused) { seen.push_back(paused); });
        WindowEventRouter router(application, c.ignoreFocus);
        for (T type : c.events) router.Handle(Event(type));
        EXPECT_EQ(seen, c.notifications);
        EXPECT_EQ(router.ShouldRunFrames(), c.runsFrames);
        // The application's final state must agree with the last notification, and an empty list
        // means it never paused. The empty check comes first because back() on an empty vector is
        // undefined.
        EXPECT_EQ(application.IsPaused(), !c.notifications.empty() && c.notifications.back());
    }
}

TEST(WindowEventRouterTest, InputGoesToTheSinkResizeToTheHookQuitIsKept) {
    engine::Application application;
    WindowEventRouter router(application, false);
    std::vector<InputEventType> received;
    router.input = [&received](const WindowEvent& e) { received.push_back(e.type); };
    std::vector<glm::ivec2> sizes;
    router.onResize = [&sizes](glm::ivec2 size) { sizes.push_back(size); };

    WindowEvent resize = Event(InputEventType::Resized);
    resize.size = {720, 1280};
    // The resize sits between pointer events and FocusGained comes last, so the lists below show
    // that neither leaks into the input sink and that input keeps its order.
    for (const WindowEvent& e : {Event(InputEventType::PointerDown), Event(InputEventType::PointerMove),
                                 resize, Event(InputEventType::PointerUp), Event(InputEventType::KeyDown),
                                 Event(InputEventType::KeyUp), Event(InputEventType::FocusGained)}) {
        router.Handle(e);
    }
    EXPECT_EQ(received, (std::vector<InputEventType>{InputEventType::PointerDown, InputEventType::PointerMove,
                                                     InputEventType::PointerUp, InputEventType::KeyDown,
                                                     InputEventType::KeyUp}));
    EXPECT_EQ(sizes, std::vector<glm::ivec2>{glm::ivec2(720, 1280)});
    EXPECT_FALSE(router.QuitReceived());
    router.Handle(Event(InputEventType::Quit));
    EXPECT_TRUE(router.QuitReceived());
}

TEST(WindowEventRouterTest, AThrowingSinkIsLoggedAndLaterEventsStillArrive) {
    testing_support::LogCapture log;
    engine::Application application;
    WindowEventRouter router(application, false);
    int calls = 0;
    // Only the first call throws. If the exception escaped Handle, the test would end there and
    // the second event would not bring the count to 2.
    router.input = [&calls](const WindowEvent&) {
        if (++calls == 1) throw std::runtime_error("sink broke");
    };
    router.Handle(Event(InputEventType::PointerDown));
    router.Handle(Event(InputEventType::PointerUp));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log->Contains("sink broke"));
}

}  // namespace
