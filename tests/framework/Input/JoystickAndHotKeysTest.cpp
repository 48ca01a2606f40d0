/*
 * Drives the on-screen joystick and the debug hot keys on a headless engine, with injected mouse
 * and key events. The fixture resolves the joystick from the installed input module, counts its
 * starts and ends and collects its deflections. Helpers inject their events and run one frame,
 * after which the state can be read. Hot keys need one more call, because they are looked at in
 * UpdateActions and not during the frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "engine/input/InputSystem.h"
#include "framework/Input/HotKeyDebug.h"
#include "framework/Input/InputInstaller.h"
#include "framework/Input/Joystick.h"

namespace {

/// The input module on a headless engine, with the joystick's events written down.
class JoystickAndHotKeysTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    std::shared_ptr<engine::InputSystem> input = std::make_shared<engine::InputSystem>(engine);
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<orvane::Joystick> joystick;
    std::vector<glm::vec2> deflections;
    int starts = 0;
    int ends = 0;
    std::vector<engine::Subscription> subscriptions;

    void SetUp() override {
        container->BindInstance(input);
        // Binds the container into itself through a pointer whose deleter does nothing. An owning
        // pointer would form a cycle and the container would not be freed.
        container->BindInstance(std::shared_ptr<engine::di::Container>(container.get(), [](auto*) {}));
        orvane::InputInstaller installer;
        installer.InjectMembers(*container);
        installer.InstallBindings();
        container->Complete();
        joystick = container->Resolve<orvane::Joystick>();
        subscriptions.push_back(joystick->OnStart([this] { ++starts; }));
        subscriptions.push_back(joystick->OnDrag([this](glm::vec2 d) { deflections.push_back(d); }));
        subscriptions.push_back(joystick->OnEnd([this] { ++ends; }));
        // The mouse needs a position before its first press.
        input->Events().InjectPointerMove({0, 0}, engine::InputDevice::Mouse);
        runner.Step();
    }
    void Down(glm::vec2 p) {
        input->Events().InjectPointerDown(p, engine::InputDevice::Mouse);
        runner.Step();
    }
    void Move(glm::vec2 p) {
        input->Events().InjectPointerMove(p, engine::InputDevice::Mouse);
        runner.Step();
    }
    void Up(glm::vec2 p) {
        input->Events().InjectPointerUp(p, engine::InputDevice::Mouse);
        runner.Step();
    }
    // All the changes are injected before the single step, so keys given together arrive in the
    // same frame.
    void Keys(std::initializer_list<std::pair<const char*, bool>> keys) {
        for (auto [key, down] : keys) input->Events().InjectKey(key, down);
        runner.Step();
    }
};

TEST_F(JoystickAndHotKeysTest, TheKnobStaysWithinSizeAndTheDeflectionIsNormalized) {
    struct Case {
        float size;
        float threshold;
        glm::vec2 to;
        glm::vec2 position;
        glm::vec2 deflection;
    };
    // The deflection is the knob's offset divided by Size: a pull of 50 out of 100 gives 0.5, and
    // a pull of 300 is first cut to 100 and gives 1. Inside the threshold the knob still moves but
    // the deflection is zero. Outside it nothing is rescaled: (-60,80) has length 100 and gives
    // (-0.6,0.8).
    const Case cases[] = {
        {100, 0, {300, 0}, {100, 0}, {1, 0}},   // clamped to the stick's radius
        {100, 0, {0, 50}, {0, 50}, {0, 0.5f}},  // half way out
        {100, 20, {10, 0}, {10, 0}, {0, 0}},    // inside the dead zone
        {100, 20, {-60, 80}, {-60, 80}, {-0.6f, 0.8f}},
    };
    for (const auto& c : cases) {
        joystick->Size = c.size;
        joystick->Threshold = c.threshold;
        deflections.clear();
        // The press position becomes the stick's centre. With the press at the origin, the pointer
        // position equals the offset.
        Down({0, 0});
        Move(c.to);
        EXPECT_NEAR(joystick->Position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(joystick->Position.y, c.position.y, 1e-4f);
        ASSERT_FALSE(deflections.empty());
        EXPECT_NEAR(deflections.back().x, c.deflection.x, 1e-4f);
        EXPECT_NEAR(deflections.back().y, c.deflection.y, 1e-4f);
        // Ends the press, so that the next case starts a new drag under its own Size and
        // Threshold.
        Up(c.to);
    }
}

// Size is left as constructed. The pull of 1000 is past it, so the knob stops at DefaultSize and
// the deflection reaches 1.
TEST_F(JoystickAndHotKeysTest, DeflectionsBeforeAnyViewUseThePositiveDefaultSize) {
    Down({0, 0});
    Move({1000, 0});
    ASSERT_FALSE(deflections.empty());
    EXPECT_FLOAT_EQ(deflections.back().x, 1.0f);
    EXPECT_FLOAT_EQ(joystick->Position.x, orvane::Joystick::DefaultSize);
}

TEST_F(JoystickAndHotKeysTest, DisableDuringADragEndsItOnceAndStopsListening) {
    Down({0, 0});
    Move({30, 0});
    EXPECT_EQ(starts, 1);
    // Disable raises the end event itself, since the later release is no longer listened to.
    joystick->Disable();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(joystick->IsDragging());
    // The rest of the old press and a new one both go by without changing the counters.
    Move({60, 0});
    Up({60, 0});
    Down({0, 0});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 1);
    joystick->Disable();  // not dragging: nothing more
    EXPECT_EQ(ends, 1);
}

/// A hot key that counts its uses and reads a service from the container when it is registered.
struct CountingAction final : orvane::KeyboardAction {
    std::string Key() const override { return "c"; }
    void Action() override { ++uses; }
    // Called during registration, not by the container on its own, so the service is there before
    // the first Action.
    void InjectMembers(engine::di::Container& c) override { joystick = c.Resolve<orvane::Joystick>(); }
    int uses = 0;
    std::shared_ptr<orvane::Joystick> joystick;
};

TEST_F(JoystickAndHotKeysTest, AKeyboardHotKeyNeedsCtrlAndAltAndFiresOnceAPress) {
    auto hotKeys = container->Resolve<orvane::HotKeyDebug>();
    auto action = std::make_shared<CountingAction>();
    hotKeys->RegisterAction(action);
    EXPECT_EQ(action->joystick, joystick) << "registration fills the action's members";

    // Mirrors one frame of use: the key changes are processed, then the hot keys are polled once.
    auto press = [&](std::initializer_list<std::pair<const char*, bool>> keys) {
        Keys(keys);
        hotKeys->UpdateActions();
    };
    press({{"c", true}});
    press({{"c", false}});
    press({{"leftCtrl", true}, {"c", true}});
    press({{"c", false}});
    EXPECT_EQ(action->uses, 0) << "C alone and Ctrl+C do nothing";
    // Ctrl has been held since the earlier press, so adding Alt and C completes the combination.
    press({{"leftAlt", true}, {"c", true}});
    EXPECT_EQ(action->uses, 1);
    // No key changes, so C is still down while the poll runs again; the action fires on the press
    // and not on the held state.
    press({});
    EXPECT_EQ(action->uses, 1) << "a key held down does not repeat";
    // C has to go up before it can fire again. Ctrl and Alt stay down throughout.
    press({{"c", false}});
    press({{"c", true}});
    EXPECT_EQ(action->uses, 2);
}

}  // namespace
