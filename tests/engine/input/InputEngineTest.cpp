/*
 * Puts the input system on a real frame loop stepped by a headless runner. Events injected between
 * steps wait in the queue until the next frame's input phase; the action callbacks fire there, and
 * component updates later in that frame see the new state. Engine, runner, input system and asset
 * are built in that order, since each later one takes an earlier one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/input/InputTestSupport.h"

using engine::InputDevice;
using engine::LoopPhase;

namespace {

// Remembers whether the pointer was held when its Update ran.
class PressWatcher : public engine::Component {
public:
    // Has to be set before the first step, because Update reads through it without a check.
    engine::InputSystem* input = nullptr;
    std::vector<bool> heldAtUpdate;

protected:
    void Update() override { heldAtUpdate.push_back(input->IsControlPressed("<Pointer>/press")); }
};

class InputOnEngine : public ::testing::Test {
protected:
    engine::Engine engine;
    // A step is 0.05 s of virtual time, which lets the tests give durations as frame counts.
    engine::HeadlessRunner runner{engine, 0.05};
    engine::InputSystem input{engine};
    std::unique_ptr<engine::InputActionAsset> asset =
        engine::InputActionAsset::FromJson(input, input_test::GameplayActionsJson);

    void SetUp() override { asset->Enable(); }
};

TEST_F(InputOnEngine, EventsArriveInTheInputPhaseBeforeTheFramesUpdates) {
    std::vector<LoopPhase> phases;
    auto down =
        asset->FindAction("Hold")->OnPerformed([&](const auto&) { phases.push_back(engine.CurrentPhase()); });
    auto watcher = engine::GameObject::Create("Watcher");
    auto& watch = watcher->AddComponent<PressWatcher>();
    watch.input = &input;
    // A frame without input yields the first, false entry of heldAtUpdate.
    runner.Step();
    input.Events().InjectPointerDown({10, 10}, InputDevice::Touchscreen);
    EXPECT_TRUE(phases.empty());
    runner.Step();
    EXPECT_EQ(phases, std::vector<LoopPhase>{LoopPhase::Input});
    EXPECT_EQ(watch.heldAtUpdate, (std::vector<bool>{false, true}));
}

TEST_F(InputOnEngine, TapsAreTimedOnTheEnginesClock) {
    int taps = 0;
    auto tapped = asset->FindAction("Tap")->OnPerformed([&](const auto&) { ++taps; });
    // The tap limit lies between these two holds: after 3 frames the release performs the action,
    // after 5 it comes too late.
    for (int framesHeld : {3, 5}) {
        SCOPED_TRACE(framesHeld);
        taps = 0;
        input.Events().InjectPointerDown({10, 10}, InputDevice::Touchscreen);
        for (int i = 0; i < framesHeld; ++i) runner.Step();
        input.Events().InjectPointerUp({10, 10}, InputDevice::Touchscreen);
        runner.Step();
        EXPECT_EQ(taps, framesHeld == 3 ? 1 : 0);  // 0.15 s and 0.25 s of virtual time
    }
}

TEST(InputOnEngineLifetime, ADestroyedSystemLeavesTheFrameLoop) {
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    // A baseline, so that callbacks registered by the engine itself do not matter.
    const size_t before = engine.GetLoop().CallbackCount(LoopPhase::Input);
    {
        engine::InputSystem input{engine};
        EXPECT_EQ(engine.GetLoop().CallbackCount(LoopPhase::Input), before + 1);
        runner.Step();
        EXPECT_EQ(input.UpdateCount(), 1);
    }
    EXPECT_EQ(engine.GetLoop().CallbackCount(LoopPhase::Input), before);
    // A callback left behind would now run on the destroyed system.
    runner.Step();
}

}  // namespace
