/*
 * Feeds injected pointer and key events to input actions and checks which callbacks come, in what
 * order and with what values. Events wait in a queue until the system's Update, and the tests set
 * the clock by hand, so tap timing does not depend on real time. Most tests share a fixture that
 * loads one gameplay asset, subscribes a recorder to it and then enables it. The recorder turns
 * callbacks into short texts, so a whole gesture is compared as one list. Further tests cover tap
 * times, control schemes, binding masks, throwing handlers and an asset that outlives its system.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/input/InputActionAsset.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::InputAction;
using engine::InputActionAsset;
using engine::InputActionPhase;
using engine::InputDevice;
using engine::Subscription;
using glm::vec2;

namespace {

// Builds one entry of the event log, for example "Move(10,20)" for a move to x 10 and y 20.
std::string Text(const char* name, vec2 p) {
    return fmt::format("{}({},{})", name, p.x, p.y);
}

// The game's pointer provider reduced to the seven events it raises, subscribed in its order: tap, pointer
// down, pointer up, pointer move, drag start, drag end, drag.
struct PointerEvents {
    std::vector<std::string> log;
    // True between the performed and the canceled callback of the hold action. Moves count as
    // drags only in that time.
    bool holding = false;
    // Kept as long as the recorder itself, whose handlers write to its members.
    std::vector<Subscription> subscriptions;

    // The handlers capture `this`, so the recorder must not be copied or moved after construction.
    // The three actions are dereferenced without a check, so the asset has to contain them.
    PointerEvents(engine::InputSystem& system, InputActionAsset& asset) {
        InputAction& tap = *asset.FindAction("Gameplay/Tap");
        InputAction& hold = *asset.FindAction("Gameplay/Hold");
        InputAction& move = *asset.FindAction("Gameplay/PointerMove");
        // Reads the pointer position when the callback runs, unlike the move handlers, which take
        // the value out of their callback context.
        auto at = [this, &system](const char* name) { log.push_back(Text(name, system.PointerPosition())); };
        subscriptions.push_back(tap.OnPerformed([at](const auto&) { at("Tap"); }));
        subscriptions.push_back(hold.OnPerformed([at](const auto&) { at("Down"); }));
        subscriptions.push_back(hold.OnCanceled([at](const auto&) { at("Up"); }));
        subscriptions.push_back(move.OnPerformed(
            [this](const auto& c) { log.push_back(Text("Move", c.template ReadValue<vec2>())); }));
        // Subscribed to the same event as "Down" but later, so "DragStart" follows it in the log.
        subscriptions.push_back(hold.OnPerformed([this, at](const auto&) {
            at("DragStart");
            holding = true;
        }));
        subscriptions.push_back(hold.OnCanceled([this, at](const auto&) {
            // Cleared first, so the drag is already over when "DragEnd" is written.
            holding = false;
            at("DragEnd");
        }));
        // Comes after the plain move handler, so a move during a press logs "Move" and then
        // "Drag".
        subscriptions.push_back(move.OnPerformed([this](const auto& c) {
            if (holding) log.push_back(Text("Drag", c.template ReadValue<vec2>()));
        }));
    }
};

// The members build on each other in this order: the asset needs the input system, and the
// recorder needs both. Enabling waits until SetUp, when the recorder has already subscribed.
class GameplayActions : public ::testing::Test {
protected:
    input_test::ManualInput input;
    std::unique_ptr<InputActionAsset> asset =
        InputActionAsset::FromJson(input.system, input_test::GameplayActionsJson);
    PointerEvents events{input.system, *asset};

    void SetUp() override { asset->Enable(); }
};

// Update injects nothing and just lets time pass, which is how a held touch can run out of tap
// time.
enum class Step { Down, Move, Up, Update };
struct Action {
    double time;
    Step step;
    vec2 position{0.0f};
};
struct OrderCase {
    const char* name;
    InputDevice device;
    std::vector<Action> actions;
    std::vector<std::string> expected;
};

TEST_F(GameplayActions, PressMoveReleaseRaiseThePointerEventsInOrder) {
    // The mouse and touch rows differ in two ways. The mouse tap comes with the press, before
    // "Down", while the touch tap waits for the release and comes before "Up". A move is logged
    // only when the position changes: a mouse press where the pointer already is adds none, but a
    // touch landing at a new place logs "Move" first, and so does a release elsewhere. In the last
    // row the update at 1.5 finds the touch held for 0.5 s, so no tap follows.
    const std::vector<OrderCase> cases = {
        {"mouse press without move",
         InputDevice::Mouse,
         {{0.0, Step::Move, {10, 20}}, {0.5, Step::Down, {10, 20}}, {0.6, Step::Up, {10, 20}}},
         {"Move(10,20)", "Tap(10,20)", "Down(10,20)", "DragStart(10,20)", "Up(10,20)", "DragEnd(10,20)"}},
        {"mouse drag released elsewhere",
         InputDevice::Mouse,
         {{0.0, Step::Move, {10, 20}},
          {0.1, Step::Down, {10, 20}},
          {0.2, Step::Move, {15, 20}},
          {0.3, Step::Move, {30, 40}},
          {0.9, Step::Up, {50, 60}}},
         {"Move(10,20)", "Tap(10,20)", "Down(10,20)", "DragStart(10,20)", "Move(15,20)", "Drag(15,20)",
          "Move(30,40)", "Drag(30,40)", "Move(50,60)", "Drag(50,60)", "Up(50,60)", "DragEnd(50,60)"}},
        {"mouse move without press", InputDevice::Mouse, {{0.0, Step::Move, {5, 6}}}, {"Move(5,6)"}},
        {"short touch is a tap and a zero-length drag",
         InputDevice::Touchscreen,
         {{1.0, Step::Down, {10, 20}}, {1.1, Step::Up, {10, 20}}},
         {"Move(10,20)", "Down(10,20)", "DragStart(10,20)", "Tap(10,20)", "Up(10,20)", "DragEnd(10,20)"}},
        {"long touch is no tap",
         InputDevice::Touchscreen,
         {{1.0, Step::Down, {10, 20}}, {1.5, Step::Update}, {1.6, Step::Up, {10, 20}}},
         {"Move(10,20)", "Down(10,20)", "DragStart(10,20)", "Up(10,20)", "DragEnd(10,20)"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own input and asset, since pointer position and press state would
        // carry over. Those of the fixture stay unused here.
        input_test::ManualInput fresh;
        auto freshAsset = InputActionAsset::FromJson(fresh.system, input_test::GameplayActionsJson);
        PointerEvents recorder(fresh.system, *freshAsset);
        freshAsset->Enable();
        for (const Action& a : c.actions) {
            fresh.now = a.time;
            if (a.step == Step::Down) fresh.Events().InjectPointerDown(a.position, c.device);
            if (a.step == Step::Move) fresh.Events().InjectPointerMove(a.position, c.device);
            if (a.step == Step::Up) fresh.Events().InjectPointerUp(a.position, c.device);
            // One update per step, so each step counts as a frame of its own at the time given in
            // the table.
            fresh.system.Update();
        }
        EXPECT_EQ(recorder.log, c.expected);
    }
}

TEST_F(GameplayActions, EventsQueuedInOneFrameArriveInOrderAtTheNextUpdate) {
    input.Events().InjectPointerDown({1, 1}, InputDevice::Touchscreen);
    input.Events().InjectPointerMove({2, 2}, InputDevice::Touchscreen);
    input.Events().InjectPointerUp({2, 2}, InputDevice::Touchscreen);
    // Injecting only queues the events, and no callback runs before the update.
    EXPECT_TRUE(events.log.empty());
    input.UpdateAt(0.05);
    // Three events in one update still give the full sequence. The release adds no "Move", as the
    // pointer is already at 2,2, and the touch counts as a tap because no time passed between
    // press and release.
    EXPECT_EQ(events.log, (std::vector<std::string>{"Move(1,1)", "Down(1,1)", "DragStart(1,1)", "Move(2,2)",
                                                    "Drag(2,2)", "Tap(2,2)", "Up(2,2)", "DragEnd(2,2)"}));
}

TEST_F(GameplayActions, DisablingDuringAPressEndsItAndStopsEventsUntilEnabled) {
    InputAction& tap = *asset->FindAction("Tap");
    std::vector<std::string> tapPhases;
    Subscription tapCanceled = tap.OnCanceled([&](const auto&) { tapPhases.push_back("Canceled"); });

    input.Events().InjectPointerDown({10, 10}, InputDevice::Touchscreen);
    input.UpdateAt(0.0);
    // Drops the entries of the press, so that what follows shows just the effect of disabling.
    events.log.clear();
    asset->Disable();
    // The cancels come from inside Disable, with no update in between.
    EXPECT_EQ(events.log, (std::vector<std::string>{"Up(10,10)", "DragEnd(10,10)"}));
    EXPECT_EQ(tapPhases, std::vector<std::string>{"Canceled"});  // the pending tap ends too
    EXPECT_EQ(tap.Phase(), InputActionPhase::Disabled);

    events.log.clear();
    input.Events().InjectPointerMove({20, 20}, InputDevice::Touchscreen);
    input.Events().InjectPointerUp({20, 20}, InputDevice::Touchscreen);
    // This update uses up the events queued while disabled, so they are not replayed when the
    // asset is enabled again.
    input.UpdateAt(0.1);
    EXPECT_TRUE(events.log.empty());

    asset->Enable();
    input.Events().InjectPointerDown({30, 30}, InputDevice::Touchscreen);
    input.Events().InjectPointerUp({30, 30}, InputDevice::Touchscreen);
    input.UpdateAt(0.2);
    // The new press runs through the normal sequence, which shows that nothing of the interrupted
    // one was left behind.
    EXPECT_EQ(events.log, (std::vector<std::string>{"Move(30,30)", "Down(30,30)", "DragStart(30,30)",
                                                    "Tap(30,30)", "Up(30,30)", "DragEnd(30,30)"}));
}

TEST_F(GameplayActions, AReleaseOfAPressMadeWhileDisabledIsIgnored) {
    asset->Disable();
    input.Events().InjectPointerDown({10, 10}, InputDevice::Mouse);
    // The press has to be processed while the asset is disabled. If it were still queued when the
    // asset is enabled, it would count as a normal press.
    input.UpdateAt(0.0);
    asset->Enable();
    input.Events().InjectPointerUp({10, 10}, InputDevice::Mouse);
    input.UpdateAt(0.1);
    // With no press known to the actions there is nothing to cancel, so neither "Up" nor "DragEnd"
    // appears. The pointer has not moved either.
    EXPECT_TRUE(events.log.empty());
}

TEST_F(GameplayActions, DisablingFromACallbackCancelsAtOnceAndDropsTheRestOfTheFrame) {
    InputAction& hold = *asset->FindAction("Hold");
    // Subscribed after the recorder, so "Down" and "DragStart" are logged before this handler
    // disables the map.
    Subscription disableOnPress =
        hold.OnPerformed([this](const auto&) { asset->FindActionMap("Gameplay")->Disable(); });
    input.Events().InjectPointerMove({10, 10}, InputDevice::Mouse);
    input.Events().InjectPointerDown({10, 10}, InputDevice::Mouse);
    input.Events().InjectPointerMove({40, 40}, InputDevice::Mouse);
    input.Events().InjectPointerUp({40, 40}, InputDevice::Mouse);
    input.UpdateAt(0.0);
    // The cancel caused by the disabling handler arrives inside the press's own callback; the move and the
    // release queued behind the press are dropped.
    EXPECT_EQ(events.log, (std::vector<std::string>{"Move(10,10)", "Tap(10,10)", "Down(10,10)",
                                                    "DragStart(10,10)", "Up(10,10)", "DragEnd(10,10)"}));
    EXPECT_FALSE(hold.IsEnabled());
}

TEST_F(GameplayActions, SecondFingerDoesNotDisturbThePrimaryTouch) {
    // The last argument tells the fingers apart. The first one down is the primary touch.
    input.Events().InjectPointerDown({10, 10}, InputDevice::Touchscreen, 1);
    input.Events().InjectPointerDown({500, 500}, InputDevice::Touchscreen, 2);
    input.Events().InjectPointerMove({510, 510}, InputDevice::Touchscreen, 2);
    input.Events().InjectPointerUp({510, 510}, InputDevice::Touchscreen, 2);
    input.Events().InjectPointerMove({12, 12}, InputDevice::Touchscreen, 1);
    input.Events().InjectPointerUp({12, 12}, InputDevice::Touchscreen, 1);
    input.UpdateAt(0.05);
    // Nothing at 500 or 510 may show up. The "Up" at 12,12 also proves that the system's pointer
    // position still follows the first finger.
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"Move(10,10)", "Down(10,10)", "DragStart(10,10)", "Move(12,12)",
                                        "Drag(12,12)", "Tap(12,12)", "Up(12,12)", "DragEnd(12,12)"}));
}

// Tap timing -----------------------------------------------------------------------------------------------

struct TapRecord {
    // Whole contexts are stored, so a test can ask about time, control and interaction after the
    // callback has returned.
    std::vector<engine::InputCallbackContext> performed, canceled;
    std::vector<Subscription> subscriptions;
    // The handlers write through `this`, so the record has to stay where it was built while it is
    // subscribed.
    explicit TapRecord(InputAction& tap) {
        subscriptions.push_back(tap.OnPerformed([this](const auto& c) { performed.push_back(c); }));
        subscriptions.push_back(tap.OnCanceled([this](const auto& c) { canceled.push_back(c); }));
    }
};

TEST_F(GameplayActions, ATouchReleasedWithinTheTapTimeIsATap) {
    struct Case {
        double held;
        bool tap;
    };
    // 0.19 and 0.21 pin the default limit closely between them, and the other two are well clear
    // of it.
    for (const Case c : {Case{0.19, true}, Case{0.21, false}, Case{0.05, true}, Case{0.5, false}}) {
        SCOPED_TRACE(c.held);
        input_test::ManualInput fresh;
        auto freshAsset = InputActionAsset::FromJson(fresh.system, input_test::GameplayActionsJson);
        TapRecord record(*freshAsset->FindAction("Tap"));
        freshAsset->Enable();
        // Starts at 1.0 rather than 0, so a start time that was never set would be noticed.
        fresh.now = 1.0;
        fresh.Events().InjectPointerDown({5, 5}, InputDevice::Touchscreen);
        fresh.system.Update();
        fresh.now = 1.0 + c.held;
        fresh.Events().InjectPointerUp({5, 5}, InputDevice::Touchscreen);
        fresh.system.Update();

        // Each touch ends in exactly one of the two ways, performed or canceled, and never in
        // both.
        ASSERT_EQ(record.performed.size(), c.tap ? 1u : 0u);
        ASSERT_EQ(record.canceled.size(), c.tap ? 0u : 1u);
        const engine::InputCallbackContext& context = c.tap ? record.performed[0] : record.canceled[0];
        EXPECT_EQ(context.Interaction(), "tap");
        EXPECT_EQ(context.Control(), "<Touchscreen>/primaryTouch/press");
        EXPECT_EQ(context.Device(), InputDevice::Touchscreen);
        EXPECT_DOUBLE_EQ(context.StartTime(), 1.0);
        // Needs a tolerance, because 1.0 + 0.19 - 1.0 is not exactly 0.19 in floating point.
        EXPECT_NEAR(context.Duration(), c.held, 1e-9);
        // Both endings bring the action back to waiting, ready for the next touch.
        EXPECT_EQ(freshAsset->FindAction("Tap")->Phase(), InputActionPhase::Waiting);
    }
}

TEST_F(GameplayActions, ATapHeldPastItsTimeIsCanceledByTheUpdateWithoutARelease) {
    TapRecord record(*asset->FindAction("Tap"));
    input.Events().InjectPointerDown({5, 5}, InputDevice::Touchscreen);
    input.UpdateAt(0.0);
    // Still within the tap time, so the action stays undecided.
    input.UpdateAt(0.15);
    EXPECT_TRUE(record.canceled.empty());
    input.UpdateAt(0.25);
    ASSERT_EQ(record.canceled.size(), 1u);
    // The cancel carries the time of the update that noticed it, not the moment the limit was
    // passed.
    EXPECT_DOUBLE_EQ(record.canceled[0].Time(), 0.25);
    // The late release must neither complete the tap nor cancel it a second time.
    input.Events().InjectPointerUp({5, 5}, InputDevice::Touchscreen);
    input.UpdateAt(0.3);
    EXPECT_TRUE(record.performed.empty());
    EXPECT_EQ(record.canceled.size(), 1u);
}

TEST(InputActionTapTime, TheSystemAndABindingMaySetTheirOwn) {
    // Both actions listen to the same key. One binding names the tap without a duration and so
    // takes the system's time, the other sets 0.5 s for itself. The lower-case "tap" shows that
    // the interaction name ignores case.
    auto desc = engine::ParseInputActionAsset(R"j({"maps":[{"name":"M","actions":[
        {"name":"Default","type":"Button","bindings":[{"path":"<Keyboard>/a","interactions":"tap"}]},
        {"name":"Long","type":"Button","bindings":[{"path":"<Keyboard>/a","interactions":"Tap(duration=0.5)"}]}]}]})j");
    input_test::ManualInput input;
    input.system.SetTapTime(0.3);
    InputActionAsset asset(input.system, desc);
    int defaultTaps = 0, longTaps = 0;
    Subscription a = asset.FindAction("Default")->OnPerformed([&](const auto& c) {
        ++defaultTaps;
        EXPECT_EQ(c.Control(), "<Keyboard>/a");
    });
    Subscription b = asset.FindAction("Long")->OnPerformed([&](const auto&) { ++longTaps; });
    asset.Enable();
    // 0.25 s is within both limits, 0.4 s is over the system's 0.3 s but under the binding's 0.5
    // s. Hence one default tap and two long ones.
    for (double held : {0.25, 0.4}) {
        input.Events().InjectKey("a", true);
        input.UpdateAt(input.now);
        input.now += held;
        input.Events().InjectKey("a", false);
        input.UpdateAt(input.now);
        // A pause before the next press, so the two presses lie well apart.
        input.now += 1.0;
    }
    EXPECT_EQ(defaultTaps, 1);  // 0.25 s only
    EXPECT_EQ(longTaps, 2);
    // A tap time of zero is refused.
    EXPECT_THROW(input.system.SetTapTime(0.0), std::invalid_argument);
}

// Control schemes ------------------------------------------------------------------------------------------

TEST_F(GameplayActions, TheActiveSchemeFollowsTheMostRecentlyUsedDevice) {
    // The index follows the order of the schemes in the asset, the name is compared without case,
    // and an unknown name gives -1. Before any device has been used there is no active scheme.
    EXPECT_EQ(asset->FindControlSchemeIndex("Touchscreen"), 0);
    EXPECT_EQ(asset->FindControlSchemeIndex("keyboard&MOUSE"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), -1);
    EXPECT_EQ(asset->ActiveControlScheme(), nullptr);

    struct Case {
        InputDevice device;
        const char* scheme;
    };
    // Mouse and keyboard share one scheme, so a touch is put between them to make the keyboard
    // step a real switch.
    for (const Case c :
         {Case{InputDevice::Mouse, "Keyboard&mouse"}, Case{InputDevice::Touchscreen, "Touchscreen"},
          Case{InputDevice::Keyboard, "Keyboard&mouse"}, Case{InputDevice::Touchscreen, "Touchscreen"}}) {
        // A key press stands for the keyboard, since pointer events come from the other devices.
        if (c.device == InputDevice::Keyboard) {
            input.Events().InjectKey("space", true);
        } else {
            input.Events().InjectPointerMove({1, 1}, c.device);
        }
        input.UpdateAt(input.now + 0.1);
        ASSERT_NE(asset->ActiveControlScheme(), nullptr);
        EXPECT_EQ(asset->ActiveControlScheme()->name, c.scheme);
    }
}

TEST_F(GameplayActions, ABindingMaskSilencesBindingsOutsideItsGroup) {
    TapRecord taps(*asset->FindAction("Tap"));
    // From here on bindings outside the "Touchscreen" group do not react. The move and hold
    // actions still answer the mouse, as the expected log shows.
    asset->SetBindingMask("Touchscreen");
    input.Events().InjectPointerDown({1, 1}, InputDevice::Mouse);
    input.Events().InjectPointerUp({1, 1}, InputDevice::Mouse);
    input.UpdateAt(0.0);
    EXPECT_TRUE(taps.performed.empty());  // the mouse tap binding is in "Keyboard&mouse" only
    EXPECT_EQ(events.log, (std::vector<std::string>{"Move(1,1)", "Down(1,1)", "DragStart(1,1)", "Up(1,1)",
                                                    "DragEnd(1,1)"}));

    // Switching automatically, each device's press reaches the bindings of its own scheme.
    asset->SetAutoSwitchControlScheme(true);
    for (InputDevice device : {InputDevice::Mouse, InputDevice::Touchscreen}) {
        input.Events().InjectPointerDown({2, 2}, device);
        input.Events().InjectPointerUp({2, 2}, device);
        // Press and release share one update, so the touch is well within its tap time.
        input.UpdateAt(input.now + 0.1);
    }
    ASSERT_EQ(taps.performed.size(), 2u);
    // The interaction tells which binding fired: the mouse binding reacts to the press, the touch
    // binding to a timed tap.
    EXPECT_EQ(taps.performed[0].Interaction(), "press");
    EXPECT_EQ(taps.performed[1].Interaction(), "tap");
}

// Values, callbacks and failures ---------------------------------------------------------------------------

TEST_F(GameplayActions, ValuesAreReadAsTheirControlType) {
    InputAction& move = *asset->FindAction("PointerMove");
    InputAction& hold = *asset->FindAction("Hold");
    std::vector<InputActionPhase> movePhases;
    Subscription started = move.OnStarted([&](const auto& c) { movePhases.push_back(c.Phase()); });
    Subscription performed = move.OnPerformed([&](const auto& c) {
        movePhases.push_back(c.Phase());
        // Asking a two-dimensional value for a float throws, whereas asking for it as a button
        // just says false.
        EXPECT_THROW(c.template ReadValue<float>(), std::logic_error);
        EXPECT_FALSE(c.ReadValueAsButton());
    });
    Subscription pressed = hold.OnPerformed([&](const auto& c) {
        // A pressed button reads as true and as 1.0, but not as a vector.
        EXPECT_TRUE(c.ReadValueAsButton());
        EXPECT_FLOAT_EQ(c.template ReadValue<float>(), 1.0f);
        EXPECT_THROW(c.template ReadValue<vec2>(), std::logic_error);
        EXPECT_EQ(c.Interaction(), "press");
        EXPECT_EQ(c.Control(), "<Mouse>/leftButton");
    });
    // Without a device argument the events come from the mouse, as the control path checked above
    // shows.
    input.Events().InjectPointerMove({3, 4});
    input.Events().InjectPointerMove({5, 6});
    input.Events().InjectPointerDown({5, 6});
    input.UpdateAt(0.0);
    // The first move starts and performs the action, the second only performs it. The press at the
    // same position adds nothing.
    EXPECT_EQ(movePhases,
              (std::vector<InputActionPhase>{InputActionPhase::Started, InputActionPhase::Performed,
                                             InputActionPhase::Performed}));
    // The action itself holds the latest value, while each callback had the value of its own
    // event.
    EXPECT_EQ(move.ReadValue<vec2>(), vec2(5, 6));
    EXPECT_TRUE(hold.IsPressed());
    EXPECT_TRUE(hold.WasPerformedThisFrame());
    // An update without events ends the performed-this-frame state but leaves the button pressed.
    input.UpdateAt(0.1);
    EXPECT_FALSE(hold.WasPerformedThisFrame());
    EXPECT_TRUE(hold.IsPressed());
}

TEST_F(GameplayActions, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    testing_support::LogCapture log;
    InputAction& hold = *asset->FindAction("Hold");
    // Joins after the recorder's handlers on the same event, so "Down" and "DragStart" are logged
    // before it throws. The exception has to stop at the action and not escape from the update.
    Subscription failing = hold.OnPerformed([](const auto&) { throw std::runtime_error("handler broke"); });
    input.Events().InjectPointerDown({1, 1}, InputDevice::Touchscreen);
    input.UpdateAt(0.0);
    // Half a second is too long for a tap, so the log holds none. The release must still raise
    // "Up" and "DragEnd" after the failed callback.
    input.now = 0.5;
    input.Events().InjectPointerUp({1, 1}, InputDevice::Touchscreen);
    input.UpdateAt(0.5);
    EXPECT_TRUE(log->Contains("handler broke"));
    EXPECT_EQ(events.log, (std::vector<std::string>{"Move(1,1)", "Down(1,1)", "DragStart(1,1)", "Up(1,1)",
                                                    "DragEnd(1,1)"}));
}

TEST(InputActionLifetime, AnAssetMayOutliveItsSystem) {
    // The input system is a local of the lambda and is destroyed when it returns, while the asset
    // lives on, still enabled.
    auto asset = [] {
        input_test::ManualInput input;
        auto made = InputActionAsset::FromJson(input.system, input_test::GameplayActionsJson);
        made->Enable();
        return made;
    }();
    engine::InputActionMap& map = *asset->FindActionMap("Gameplay");
    // Disabling has to work without the system, since an owner may still tidy up. Enabling cannot,
    // and throws.
    map.Disable();
    EXPECT_FALSE(map.IsEnabled());
    EXPECT_THROW(map.Enable(), std::logic_error);
    // With no system left to tell the last used device, there is no active scheme.
    EXPECT_EQ(asset->ActiveControlScheme(), nullptr);
}

}  // namespace
