// The input system's cost per frame: raw pointer events applied to the devices and dispatched through the
// game's action map ("PointerMove", "Tap", "Hold") to subscribers shaped like the game's pointer provider.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

namespace {

// A touch press is bound to both "Tap" and "Hold", so one finger drives two actions with different
// interactions. The action names must match the FindAction calls below, whose results are
// dereferenced without a check.
const char* GameplayActions = R"j({
  "maps": [ { "name": "Gameplay",
    "actions": [ { "name": "PointerMove", "type": "Value", "expectedControlType": "Vector2" },
                 { "name": "Tap", "type": "Button" }, { "name": "Hold", "type": "Button" } ],
    "bindings": [
      { "path": "<Pointer>/position", "groups": "Touchscreen;Keyboard&mouse", "action": "PointerMove" },
      { "path": "<Touchscreen>/primaryTouch/press", "interactions": "Tap", "groups": "Touchscreen", "action": "Tap" },
      { "path": "<Mouse>/leftButton", "interactions": "Press", "groups": "Keyboard&mouse", "action": "Tap" },
      { "path": "<Pointer>/press", "interactions": "Press", "groups": "Touchscreen;Keyboard&mouse", "action": "Hold" } ] } ],
  "controlSchemes": [ { "name": "Touchscreen", "devices": [ "<Touchscreen>" ] },
                      { "name": "Keyboard&mouse", "devices": [ "<Keyboard>", "<Mouse>" ] } ] })j";

// `state.range(0)` events per update: drags of one press, 8 moves and a release each.
void BM_DispatchPointerEvents(benchmark::State& state) {
    double now = 0.0;
    // The system reads time through this callback, so its clock moves only when the loop changes
    // now. That makes timed interactions independent of how fast the benchmark runs. The variable
    // is declared first because the callback holds a reference to it.
    engine::InputSystem system(engine::InputSystemDesc{[&now] { return now; }});
    auto asset = engine::InputActionAsset::FromJson(system, GameplayActions);
    asset->Enable();
    glm::vec2 sink{0.0f};
    int presses = 0;
    bool holding = false;
    // Declared after the asset and the variables the handlers capture by reference, so the
    // subscriptions are destroyed before any of those.
    std::vector<engine::Subscription> subscriptions;
    auto& move = *asset->FindAction("PointerMove");
    auto& hold = *asset->FindAction("Hold");
    subscriptions.push_back(move.OnPerformed([&](const auto& c) {
        // The type read here agrees with the "Vector2" control type of the action. The template
        // keyword is needed because c has a deduced type inside a generic lambda.
        const glm::vec2 p = c.template ReadValue<glm::vec2>();
        // Positions count only between the performed and the cancelled "Hold", the way a drag
        // would use them.
        if (holding) sink += p;
    }));
    subscriptions.push_back(hold.OnPerformed([&](const auto&) {
        ++presses;
        holding = true;
    }));
    subscriptions.push_back(hold.OnCanceled([&](const auto&) { holding = false; }));
    subscriptions.push_back(asset->FindAction("Tap")->OnPerformed([&](const auto&) { sink.x += 1.0f; }));

    // Should be a multiple of ten, so that each update ends with a release. With 15 events the
    // touch would still be down when the next iteration injects its first press.
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < events; ++i) {
            // 97 and 89 are both prime, so the pair repeats only after 8,633 events. Even with
            // 1,000 events per update no two positions in it are the same.
            const glm::vec2 p(static_cast<float>(i % 97), static_cast<float>(i % 89));
            // Step 0 presses, 1 to 8 move and 9 releases, so 10 events make one drag and 1,000
            // make a hundred.
            const int step = i % 10;
            if (step == 0) {
                system.Events().InjectPointerDown(p, engine::InputDevice::Touchscreen);
            } else if (step == 9) {
                system.Events().InjectPointerUp(p, engine::InputDevice::Touchscreen);
            } else {
                system.Events().InjectPointerMove(p, engine::InputDevice::Touchscreen);
            }
        }
        // The clock advances once per update, after the injections, so all events of one iteration
        // are injected at the same clock time.
        now += 1.0 / 60.0;
        system.Update();
    }
    // Using the handlers' results keeps the compiler from discarding the work that produced them.
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(presses);
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_DispatchPointerEvents)->Arg(10)->Arg(1000);

// An update with nothing queued: the per-frame floor of the Input phase.
void BM_IdleUpdate(benchmark::State& state) {
    // Same clock and action map as the dispatch benchmark, with the actions enabled but no
    // subscribers and no events. Time still advances by a frame per update, as it would in the
    // game.
    double now = 0.0;
    engine::InputSystem system(engine::InputSystemDesc{[&now] { return now; }});
    auto asset = engine::InputActionAsset::FromJson(system, GameplayActions);
    asset->Enable();
    for (auto _ : state) {
        now += 1.0 / 60.0;
        system.Update();
    }
}
BENCHMARK(BM_IdleUpdate);

}  // namespace
