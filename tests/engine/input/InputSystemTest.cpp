/*
 * Drives an input system by hand and checks what its queries answer. Injected events only queue
 * up; UpdateAt sets the clock and runs one update, which takes the queue, lets the before-event
 * subscribers and then the actions see each event, and leaves the device state for the queries.
 * "This frame" therefore means the latest update, and a test has to update between two changes it
 * wants to see apart. The key name tables and the time stamps of the queue are checked directly,
 * without an update.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/KeyNames.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::InputDevice;
using engine::RawInputEvent;
using engine::RawInputType;
using engine::Subscription;
using glm::vec2;

namespace {

TEST(InputSystemPointer, PositionIsThatOfTheMostRecentlyUsedPointer) {
    input_test::ManualInput input;
    // Before a pointer has been used the position reads as the origin and there is no last device.
    EXPECT_EQ(input.system.PointerPosition(), vec2(0, 0));
    EXPECT_FALSE(input.system.LastPointerDevice());

    input.Events().InjectPointerMove({5, 5}, InputDevice::Mouse);
    input.UpdateAt(0.0);
    EXPECT_EQ(input.system.PointerPosition(), vec2(5, 5));
    input.Events().InjectPointerDown({100, 200}, InputDevice::Touchscreen);
    input.UpdateAt(0.1);
    EXPECT_EQ(input.system.PointerPosition(), vec2(100, 200));
    EXPECT_EQ(input.system.LastPointerDevice(), InputDevice::Touchscreen);
    // A key changes the last used device but not the last pointer device, so the pointer position
    // still comes from the touch.
    input.Events().InjectKey("a", true);
    input.UpdateAt(0.2);
    EXPECT_EQ(input.system.LastUsedDevice(), InputDevice::Keyboard);
    EXPECT_EQ(input.system.LastPointerDevice(), InputDevice::Touchscreen);
    input.Events().InjectPointerMove({6, 7}, InputDevice::Mouse);
    input.UpdateAt(0.3);
    EXPECT_EQ(input.system.PointerPosition(), vec2(6, 7));
}

TEST(InputSystemPointer, PressQueriesFollowControlPaths) {
    input_test::ManualInput input;
    input.Events().InjectPointerDown({1, 1}, InputDevice::Touchscreen);
    input.UpdateAt(0.0);
    // The <Pointer> path covers both touch and mouse, while a path that names a device answers for
    // that device alone.
    EXPECT_TRUE(input.system.WasControlPressedThisFrame("<Pointer>/press"));
    EXPECT_TRUE(input.system.IsControlPressed("<Touchscreen>/primaryTouch/press"));
    EXPECT_FALSE(input.system.WasControlPressedThisFrame("<Mouse>/leftButton"));

    // The right button is no new press of <Pointer>/press; it shows up under its own path only.
    input.Events().InjectPointerDown({1, 1}, InputDevice::Mouse, engine::MouseRightButton);
    input.UpdateAt(0.1);
    EXPECT_FALSE(input.system.WasControlPressedThisFrame("<Pointer>/press"));
    EXPECT_TRUE(input.system.IsControlPressed("<Pointer>/press"));  // the touch still holds
    EXPECT_TRUE(input.system.WasControlPressedThisFrame("<Mouse>/rightButton"));
    EXPECT_FALSE(input.system.IsControlPressed("<Mouse>/leftButton"));

    // A path that does not lead to a supported button throws instead of reading as not pressed: a
    // position is a value, and the gamepad path is not accepted here.
    EXPECT_THROW(input.system.IsControlPressed("<Pointer>/position"), std::invalid_argument);
    EXPECT_THROW(input.system.IsControlPressed("<Gamepad>/buttonSouth"), std::invalid_argument);
}

TEST(InputSystemKeyboard, PressedThisFrameLastsOneUpdate) {
    input_test::ManualInput input;
    EXPECT_FALSE(input.system.WasPressedThisFrame("f"));
    // Injected as "F" and queried as "f": the case of a key name makes no difference.
    input.Events().InjectKey("F", true);
    EXPECT_FALSE(input.system.IsKeyDown("f"));  // not before the update
    input.UpdateAt(0.0);
    EXPECT_TRUE(input.system.IsKeyDown("f"));
    EXPECT_TRUE(input.system.WasPressedThisFrame("f"));
    EXPECT_TRUE(input.system.WasControlPressedThisFrame("<Keyboard>/f"));
    EXPECT_TRUE(input.system.WasControlPressedThisFrame("<Keyboard>/anyKey"));

    // An update without events ends the pressed-this-frame state but keeps the key down.
    input.UpdateAt(0.1);
    EXPECT_TRUE(input.system.IsKeyDown("f"));
    EXPECT_FALSE(input.system.WasPressedThisFrame("f"));

    input.Events().InjectKey("f", false);
    input.UpdateAt(0.2);
    EXPECT_FALSE(input.system.IsKeyDown("f"));
    EXPECT_TRUE(input.system.WasReleasedThisFrame("f"));

    // A tap of the key within one frame still counts as a press of that frame.
    input.Events().InjectKey("g", true);
    // Both events fall into one update, so the key ends up released although its press is still
    // reported.
    input.Events().InjectKey("g", false);
    input.UpdateAt(0.3);
    EXPECT_TRUE(input.system.WasPressedThisFrame("g"));
    EXPECT_FALSE(input.system.IsKeyDown("g"));
}

TEST(InputSystemKeyboard, EitherSideModifiersAreHeldWhileEitherKeyIs) {
    input_test::ManualInput input;
    // Gives each key change an update of its own, 0.1 s after the last, so the this-frame queries
    // reflect that single change.
    auto step = [&](const char* key, bool down) {
        input.Events().InjectKey(key, down);
        input.UpdateAt(input.now + 0.1);
    };
    step("leftCtrl", true);
    EXPECT_TRUE(input.system.IsKeyDown("ctrl"));
    EXPECT_TRUE(input.system.WasPressedThisFrame("ctrl"));
    // "ctrl" is already down through the left key, so the right key adds no new press. It is
    // released only when the second of the two goes up.
    step("rightCtrl", true);
    EXPECT_FALSE(input.system.WasPressedThisFrame("ctrl"));
    step("leftCtrl", false);
    EXPECT_TRUE(input.system.IsKeyDown("ctrl"));
    step("rightCtrl", false);
    EXPECT_FALSE(input.system.IsKeyDown("ctrl"));
    EXPECT_TRUE(input.system.WasReleasedThisFrame("ctrl"));
    step("rightAlt", true);
    EXPECT_TRUE(input.system.IsKeyDown("alt"));
    EXPECT_FALSE(input.system.IsKeyDown("shift"));
}

TEST(InputSystemKeyboard, UnknownKeysAreRejected) {
    input_test::ManualInput input;
    EXPECT_THROW(input.Events().InjectKey("hyper", true), std::invalid_argument);
    EXPECT_THROW(input.system.IsKeyDown("hyper"), std::invalid_argument);
    EXPECT_THROW(input.system.WasPressedThisFrame(""), std::invalid_argument);
    // Keeps the default event type and changes just the device; the queue refuses that pairing
    // when it is pushed. After these failed calls nothing may be left in the queue.
    RawInputEvent pointerFromKeyboard;
    pointerFromKeyboard.device = InputDevice::Keyboard;
    EXPECT_THROW(input.Events().Push(pointerFromKeyboard), std::invalid_argument);
    EXPECT_TRUE(input.Events().Empty());
}

TEST(KeyNames, SdlNamesMapToControlNames) {
    struct Case {
        const char* sdl;
        const char* control;
    };
    for (const Case c :
         {Case{"A", "a"}, Case{"Left Ctrl", "leftCtrl"}, Case{"Return", "enter"}, Case{"Up", "upArrow"},
          Case{"F12", "f12"}, Case{"7", "7"}, Case{"Space", "space"}, Case{"`", "backquote"}}) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(engine::KeyNameFromSdl(c.sdl), std::optional<std::string>(c.control));
    }
    // A name without a mapping gives an empty optional rather than a guess or an exception.
    EXPECT_FALSE(engine::KeyNameFromSdl("Keypad Enter"));
    EXPECT_EQ(engine::CanonicalKeyName("LEFTSHIFT"), std::optional<std::string>("leftShift"));
    // Canonical names map to themselves, so converting a name twice is harmless.
    for (const std::string& name : engine::AllKeyNames()) EXPECT_EQ(engine::CanonicalKeyName(name), name);
}

TEST(InputSystemEvents, TimesAreStampedAndNeverGoBack) {
    input_test::ManualInput input;
    // The injected move takes its time from the clock, 2.0. The event at 1.0 is raised to 2.0 to
    // keep the queue in order, while 3.5 stays as given even though it lies ahead of the clock.
    input.now = 2.0;
    input.Events().InjectPointerMove({1, 1});
    RawInputEvent early;
    early.time = 1.0;
    input.Events().Push(early);
    RawInputEvent stamped;
    stamped.time = 3.5;
    input.Events().Push(stamped);
    const auto events = input.Events().TakeAll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_DOUBLE_EQ(events[0].time, 2.0);
    EXPECT_DOUBLE_EQ(events[1].time, 2.0);
    EXPECT_DOUBLE_EQ(events[2].time, 3.5);
}

TEST(InputSystemEvents, TheUiDecidesBeforeActionsSeeAPress) {
    input_test::ManualInput input;
    auto asset = engine::InputActionAsset::FromJson(input.system, input_test::GameplayActionsJson);
    asset->Enable();
    // A button covers the lower half of the screen.
    Subscription ui = input.system.OnBeforeEvent([&](const RawInputEvent& e) {
        // Runs ahead of the actions for every event: y 1500 is above 960 and sets the flag, y 200
        // clears it. The flag is written on the press, so the Hold callback for that same press
        // already reads the new value.
        if (e.type == RawInputType::PointerDown) input.system.SetPointerOverUi(e.position.y > 960);
    });
    std::vector<bool> overUiAtPress;
    Subscription gameplay = asset->FindAction("Hold")->OnPerformed(
        [&](const auto&) { overUiAtPress.push_back(input.system.IsPointerOverUi()); });
    for (float y : {1500.0f, 200.0f}) {
        input.Events().InjectPointerDown({10, y}, InputDevice::Touchscreen);
        input.Events().InjectPointerUp({10, y}, InputDevice::Touchscreen);
        input.UpdateAt(input.now + 0.1);
    }
    EXPECT_EQ(overUiAtPress, (std::vector<bool>{true, false}));
}

TEST(InputSystemEvents, EventsInjectedDuringAnUpdateWaitForTheNext) {
    input_test::ManualInput input;
    int presses = 0;
    Subscription before = input.system.OnBeforeEvent([&](const RawInputEvent& e) {
        if (e.type != RawInputType::PointerDown) return;
        ++presses;
        // Lands in the queue for the next update, not in the batch being handled, so the button
        // still reads as pressed after the first update.
        input.Events().InjectPointerUp(e.position);
        // An update started from inside an update is refused with an exception.
        EXPECT_THROW(input.system.Update(), std::logic_error);
    });
    input.Events().InjectPointerDown({1, 1});
    input.UpdateAt(0.0);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(input.system.IsControlPressed("<Mouse>/leftButton"));
    input.UpdateAt(0.1);
    EXPECT_FALSE(input.system.IsControlPressed("<Mouse>/leftButton"));
}

}  // namespace
