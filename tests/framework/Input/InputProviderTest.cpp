/*
 * Feeds synthetic mouse and touch events into a headless engine and checks what the input provider
 * raises from them. The fixture installs the input module into a container, subscribes to the
 * provider's events and writes each one down as a text line, so a test can compare whole
 * sequences, order included. Pointer helpers inject one event and run one frame, because the
 * provider's reaction is read after the frame. Further tests cover switching the provider off in
 * mid-press, presses that land on the UI, the action set and the logger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "framework/Input/IInputProvider.h"
#include "framework/Input/InputInstaller.h"
#include "framework/Input/detail/InputActions.h"
#include "framework/Input/detail/InputLogger.h"
#include "framework/Input/detail/VectorText.h"
#include "tests/support/TestSupport.h"

using engine::InputDevice;
using orvane::DragInfo;

namespace {

/// The input module on a headless engine; every provider event is written down as one line.
class InputProviderTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    std::shared_ptr<engine::InputSystem> input = std::make_shared<engine::InputSystem>(engine);
    engine::di::Container container;
    std::shared_ptr<orvane::IInputProvider> provider;
    std::vector<std::string> events;
    // Holds the full DragInfo of the drag events alone, so its indexes differ from those in
    // events.
    std::vector<DragInfo> drags;
    // Declared last and therefore destroyed first, before the provider and the lists that the
    // handlers write to.
    std::vector<engine::Subscription> subscriptions;

    // The input system is bound before the installer injects its own members from the container.
    // The provider is resolved after Complete, once the bindings are in.
    void SetUp() override {
        container.BindInstance(input);
        orvane::InputInstaller installer;
        installer.InjectMembers(container);
        installer.InstallBindings();
        container.Complete();
        provider = container.Resolve<orvane::IInputProvider>();
        // A local, so the handlers below capture it by copy; a reference would dangle as soon as
        // SetUp returns.
        auto text = orvane::detail::VectorText;
        subscriptions.push_back(
            provider->OnTap([=, this](glm::vec2 p) { events.push_back("tap " + text(p)); }));
        subscriptions.push_back(
            provider->OnPointerDown([=, this](glm::vec2 p) { events.push_back("down " + text(p)); }));
        subscriptions.push_back(
            provider->OnPointerMove([=, this](glm::vec2 p) { events.push_back("move " + text(p)); }));
        subscriptions.push_back(
            provider->OnPointerUp([=, this](glm::vec2 p) { events.push_back("up " + text(p)); }));
        subscriptions.push_back(provider->OnDragStart([this](const DragInfo& d) { Drag("dragStart", d); }));
        subscriptions.push_back(provider->OnDrag([this](const DragInfo& d) { Drag("drag", d); }));
        subscriptions.push_back(provider->OnDragEnd([this](const DragInfo& d) { Drag("dragEnd", d); }));
    }

    // Shared by the three drag events: the line carries the current position alone, and the stored
    // copy lets a test look at start, previous position and deltas.
    void Drag(const char* what, const DragInfo& drag) {
        events.push_back(std::string(what) + " " + orvane::detail::VectorText(drag.CurrentPosition()));
        drags.push_back(drag);
    }

    /// Puts the pointer at `p` and forgets what that raised.
    void Place(glm::vec2 p, InputDevice device) {
        // A mouse can be moved without a press, so a single move is enough here.
        if (device == InputDevice::Mouse) {
            input->Events().InjectPointerMove(p, device);
            runner.Step();
        } else {
            // A finger has no position before it touches: one quick touch puts it there.
            input->Events().InjectPointerDown(p, device);
            input->Events().InjectPointerUp(p, device);
            runner.Step();
        }
        // Drops the move, or the touch's whole press and release, so that a test's expected list
        // starts from nothing.
        events.clear();
        drags.clear();
    }
    // Like Move and Up, this runs exactly one frame. Tests that count held frames have to include
    // it.
    void Down(glm::vec2 p, InputDevice device = InputDevice::Mouse) {
        input->Events().InjectPointerDown(p, device);
        runner.Step();
    }
    void Move(glm::vec2 p, InputDevice device = InputDevice::Mouse) {
        input->Events().InjectPointerMove(p, device);
        runner.Step();
    }
    void Up(glm::vec2 p, InputDevice device = InputDevice::Mouse) {
        input->Events().InjectPointerUp(p, device);
        runner.Step();
    }
    void Frames(int n) { runner.RunFrames(n); }
};

using Lines = std::vector<std::string>;

TEST_F(InputProviderTest, APressWithoutMovingRaisesTheEventsInOrderAndAZeroDrag) {
    struct Case {
        InputDevice device;
        Lines expected;
    };
    // The two devices raise the same five events, but the tap comes first for the mouse and just
    // before the up for touch. No drag step appears, because the pointer did not move.
    const Case cases[] = {
        // The mouse's tap is its left button's press; the touch screen's is a quick release.
        {InputDevice::Mouse,
         {"tap (100.0, 200.0)", "down (100.0, 200.0)", "dragStart (100.0, 200.0)", "up (100.0, 200.0)",
          "dragEnd (100.0, 200.0)"}},
        {InputDevice::Touchscreen,
         {"down (100.0, 200.0)", "dragStart (100.0, 200.0)", "tap (100.0, 200.0)", "up (100.0, 200.0)",
          "dragEnd (100.0, 200.0)"}},
    };
    for (const Case& c : cases) {
        const std::string cover(engine::InputDeviceName(c.device));
        Place({100, 200}, c.device);
        Down({100, 200}, c.device);
        Up({100, 200}, c.device);
        EXPECT_EQ(events, c.expected) << cover;
        // One entry for the drag start and one for its end.
        ASSERT_EQ(drags.size(), 2u) << cover;
        EXPECT_EQ(drags.back().Delta(), glm::vec2(0.0f)) << cover;
        EXPECT_EQ(drags.back().OverallDelta(), glm::vec2(0.0f)) << cover;
    }
}

// The recorded list must hold a single line: without a press, a move starts no drag.
TEST_F(InputProviderTest, AMoveWhileNotPressedIsOnlyAMove) {
    Place({10, 10}, InputDevice::Mouse);
    Move({20, 30});
    EXPECT_EQ(events, Lines{"move (20.0, 30.0)"});
    EXPECT_EQ(provider->PointerPosition(), glm::vec2(20, 30));
}

TEST_F(InputProviderTest, DragStepsFollowEveryMoveAndTheEndCarriesTheReleasePosition) {
    Place({100, 100}, InputDevice::Mouse);
    Down({100, 100});
    Move({110, 120});
    Move({130, 125});
    // The provider turns the jump to the release position into a move and a drag step before it
    // raises up and dragEnd. No movement is lost when the pointer is let go at a new place.
    Up({200, 300});  // released somewhere the last move never went
    EXPECT_EQ(events, (Lines{"tap (100.0, 100.0)", "down (100.0, 100.0)", "dragStart (100.0, 100.0)",
                             "move (110.0, 120.0)", "drag (110.0, 120.0)", "move (130.0, 125.0)",
                             "drag (130.0, 125.0)", "move (200.0, 300.0)", "drag (200.0, 300.0)",
                             "up (200.0, 300.0)", "dragEnd (200.0, 300.0)"}));
    // One start, three steps and one end.
    ASSERT_EQ(drags.size(), 5u);
    // Index 0 is the drag start and index 1 the step to (110,120), so this is the step to
    // (130,125). Its delta is (130-110, 125-120) = (20,5).
    const DragInfo& secondStep = drags[2];
    EXPECT_EQ(secondStep.StartPosition(), glm::vec2(100, 100));
    EXPECT_EQ(secondStep.PreviousPosition(), glm::vec2(110, 120));
    EXPECT_EQ(secondStep.Delta(), glm::vec2(20, 5));
    EXPECT_EQ(drags.back().CurrentPosition(), glm::vec2(200, 300));
    EXPECT_EQ(drags.back().OverallDelta(), glm::vec2(100, 200));
}

TEST_F(InputProviderTest, OnlyAShortTouchIsATap) {
    struct Case {
        int heldFrames;
        bool tap;
    };
    // The tap time is 0.2 s; a frame is 1/60 s.
    for (const Case c : {Case{1, true}, Case{6, true}, Case{30, false}, Case{90, false}}) {
        Place({50, 60}, InputDevice::Touchscreen);
        Down({50, 60}, InputDevice::Touchscreen);
        // Down has already run one frame, hence the minus one. Six frames make about 0.1 s and
        // count as a tap; thirty make about 0.5 s and do not.
        Frames(c.heldFrames - 1);
        Up({50, 60}, InputDevice::Touchscreen);
        // Searches the whole list, because the tap sits in the middle of it, before the up and
        // dragEnd lines.
        const bool tapped = std::find(events.begin(), events.end(), "tap (50.0, 60.0)") != events.end();
        EXPECT_EQ(tapped, c.tap) << c.heldFrames << " frames";
        EXPECT_EQ(events.back(), "dragEnd (50.0, 60.0)") << "a long press is still a drag";
    }
}

TEST_F(InputProviderTest, DisablingDuringAPressEndsTheDragAndSilencesInputUntilEnabled) {
    Place({10, 10}, InputDevice::Mouse);
    Down({10, 10});
    Move({40, 50});
    events.clear();
    // Disable closes the open press itself, raising up and dragEnd at the last known position,
    // (40,50), so listeners are not left with an unfinished drag.
    provider->Disable();
    EXPECT_FALSE(provider->IsEnabled());
    EXPECT_EQ(events, (Lines{"up (40.0, 50.0)", "dragEnd (40.0, 50.0)"}));

    events.clear();
    // The button is really released while the provider is off, then pressed and released once
    // more. None of it may reach the lists, nor be replayed after Enable.
    Move({60, 70});
    Up({60, 70});
    Down({80, 90});
    Up({80, 90});
    EXPECT_TRUE(events.empty());

    provider->Enable();
    EXPECT_TRUE(provider->IsEnabled());
    // The pointer already came to (80,90) while the provider was off, so no move line precedes
    // this tap.
    Down({80, 90});
    Up({80, 90});
    EXPECT_EQ(events, (Lines{"tap (80.0, 90.0)", "down (80.0, 90.0)", "dragStart (80.0, 90.0)",
                             "up (80.0, 90.0)", "dragEnd (80.0, 90.0)"}));
    EXPECT_TRUE(log->Has(engine::LogLevel::Info, "Disable"));
    EXPECT_TRUE(log->Has(engine::LogLevel::Info, "Enable"));
}

TEST_F(InputProviderTest, DisablingFromADragStartHandlerLeavesNoStuckHold) {
    // Runs inside the provider's own dragStart event, so Disable is called while the press is
    // still being handled. The up and dragEnd lines must still follow, and in that order.
    auto disabler = provider->OnDragStart([this](const DragInfo&) { provider->Disable(); });
    Place({10, 10}, InputDevice::Mouse);
    Down({10, 10});
    // Must go before the provider is enabled again, or the next drag start would switch it off
    // once more.
    disabler.Reset();
    EXPECT_EQ(events, (Lines{"tap (10.0, 10.0)", "down (10.0, 10.0)", "dragStart (10.0, 10.0)",
                             "up (10.0, 10.0)", "dragEnd (10.0, 10.0)"}));
    provider->Enable();
    events.clear();
    // The injected button is still down here, yet the provider must treat this as a plain move,
    // since it ended that press when it was disabled.
    Move({30, 30});
    EXPECT_EQ(events, Lines{"move (30.0, 30.0)"}) << "the disabled press does not drag on";
    // Releases the old press so that the next Down is a fresh one, which has to drag and end
    // normally.
    Up({30, 30});
    Down({30, 30});
    Up({35, 30});
    EXPECT_EQ(events.back(), "dragEnd (35.0, 30.0)");
}

TEST_F(InputProviderTest, APressOnTheUiIsNotAGameplayPress) {
    // The trailing underscore keeps this apart from the fixture's events list, which is used
    // further down.
    auto& events_ = engine::EventSystem::Get(engine);
    engine::Scene& scene = engine.GetScenes().CreateScene("Ui");
    auto canvas = engine::GameObject::Create("Canvas", scene);
    canvas->AddComponent<engine::Canvas>();
    auto button = engine::GameObject::Create("Button", canvas->GetTransform());
    auto& rect = button->AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 100});
    rect.SetSizeDelta({300, 300});
    button->AddComponent<engine::UiImage>();
    button->AddComponent<engine::Button>();
    const float height = events_.ScreenSize().y;
    // Pointer y runs opposite to the UI's y, so the UI height is subtracted from the screen
    // height. The button covers 100 to 400 on both axes, and 250 lies inside it. On this screen,
    // 1920 high, that is pointer y 1670. The second point, 700 on both UI axes, lies outside.
    const glm::vec2 onButton{250, height - 250};
    const glm::vec2 offButton{700, height - 700};

    for (InputDevice device : {InputDevice::Mouse, InputDevice::Touchscreen}) {
        const std::string cover(engine::InputDeviceName(device));
        Place(onButton, device);
        Down(onButton, device);
        Move(onButton + glm::vec2(10, 0), device);
        Up(onButton + glm::vec2(10, 0), device);
        EXPECT_EQ(events, Lines{"move (260.0, 1670.0)"})
            << cover << ": only the pointer's move is gameplay's";

        Place(offButton, device);
        Down(offButton, device);
        Up(offButton, device);
        // The five are tap, down, dragStart, up and dragEnd; their order depends on the device, so
        // only the number is checked.
        EXPECT_EQ(events.size(), 5u) << cover << ": a press beside the button is gameplay's";
    }
}

TEST_F(InputProviderTest, ActionsAreFoundByNameAndSchemesByName) {
    orvane::InputActions actions(*input);
    EXPECT_EQ(actions.Gameplay().Name(), "Gameplay");
    EXPECT_EQ(actions.PointerMove().Name(), "PointerMove");
    EXPECT_EQ(actions.Tap().Name(), "Tap");
    EXPECT_EQ(actions.Hold().Name(), "Hold");
    EXPECT_EQ(actions.TouchscreenScheme().name, "Touchscreen");
    EXPECT_EQ(actions.KeyboardMouseScheme().name, "Keyboard&mouse");
    // Compares addresses: repeated calls must hand out the same scheme object, not a new copy.
    EXPECT_EQ(&actions.TouchscreenScheme(), &actions.TouchscreenScheme());
    actions.Enable();
    EXPECT_TRUE(actions.IsEnabled());
    // Dispose also switches the actions off and is final. IsEnabled may still be asked afterwards,
    // but Enable throws.
    actions.Dispose();
    EXPECT_FALSE(actions.IsEnabled());
    EXPECT_THROW(actions.Enable(), std::logic_error);
}

TEST_F(InputProviderTest, TheLoggerWritesTheChosenEvents) {
    engine::Scene& scene = engine.GetScenes().CreateScene("Debug");
    auto object = engine::GameObject::Create("InputLogger", scene);
    // The object stays inactive while the logger gets its flags and its injected members, so both
    // are in place before it is activated and started.
    object->SetActive(false);
    auto& logger = object->AddComponent<orvane::InputLogger>();
    logger.logTap = true;
    logger.logDrag = true;
    container.Inject(logger);
    object->SetActive(true);
    runner.Step();  // Start

    Place({1, 2}, InputDevice::Mouse);
    // The comparison below is exact, so lines logged during the setup have to go first.
    log->Clear();
    Down({1, 2});
    Move({3, 4});
    Up({3, 4});
    const auto infos = log->Texts(engine::LogLevel::Info);
    // Tap comes first because the mouse taps on press. The release happens where the last move
    // ended, so the end event's previous and current position are both (3,4); that is why
    // UpdateDrag is applied twice with the same point.
    const std::vector<std::string> expected{
        "<color=green>Input:</color> Tap at position: (1.0, 2.0)",
        "<color=green>Input:</color> Drag start event, info: " +
            DragInfo::CreateInitialDrag({1, 2}).ToString(),
        "<color=green>Input:</color> Drag end event, info: " +
            DragInfo::UpdateDrag(DragInfo::UpdateDrag(DragInfo::CreateInitialDrag({1, 2}), {3, 4}), {3, 4})
                .ToString(),
    };
    EXPECT_EQ(infos, expected) << "pointer and drag-step lines are off";
}

}  // namespace
