// The animators' cost per frame with the game's character controller: 100 sleepers breathing, waking,
// celebrating and falling asleep, as bare state machines and as components on a headless engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/resources/Resources.h"

namespace {

// The Resources object lives only for this call. The returned shared_ptr is what keeps the
// controller alive, and a benchmark loads it once and hands the same one to all its characters.
std::shared_ptr<const engine::AnimatorController> CharacterController() {
    engine::Resources resources;
    return engine::LoadAnimatorController(resources, "Animators/Character");
}

// Every 30 frames a tenth of the characters gets a trigger, so fades are always running somewhere.
const char* TriggerFor(int frame, int character) {
    // Adding the character index staggers the turns: frame 0 picks characters 0, 10, 20 and so on,
    // frame 30 picks 9, 19, 29. A given character's turn comes round every 300 frames.
    if ((frame / 30 + character) % 10 != 0 || frame % 30 != 0) return nullptr;
    static const char* const cycle[] = {"WakeUp", "Win", "Sleep"};
    // The index moves on once per 300 frames, the same period as a character's turn, so successive
    // turns walk the cycle in order. Character 9 gets "WakeUp" at frame 30, "Win" at 330 and
    // "Sleep" at 630, and the whole schedule repeats after 900 frames.
    return cycle[(frame / 300 + character) % 3];
}

void BM_StateMachines(benchmark::State& state) {
    const auto controller = CharacterController();
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::AnimatorStateMachine> machines;
    for (int i = 0; i < count; ++i) {
        machines.emplace_back(controller);
        // Five different values spread over the machines, so they do not all run with the same
        // parameters.
        machines.back().SetInteger(engine::AnimatorController::StringToHash("Location"), i % 5);
    }
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            if (const char* trigger = TriggerFor(frame, i)) {
                // The trigger is set before this machine's Update, so it can act in the same
                // frame. The name is hashed here, inside the timed loop, but only on trigger
                // frames.
                machines[static_cast<size_t>(i)].SetTrigger(
                    engine::AnimatorController::StringToHash(trigger));
            }
            // A fixed step ties animation time to the frame count rather than to how fast the
            // benchmark runs.
            machines[static_cast<size_t>(i)].Update(1.0f / 60.0f);
        }
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StateMachines)->Arg(100);

// Uses the same controller, Location values and trigger schedule as BM_StateMachines, so the
// difference between the two results is what the components, the objects and the engine frame add.
void BM_AnimatorComponents(benchmark::State& state) {
    const auto controller = CharacterController();
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto character = engine::GameObject::Create("Sleeper");
        auto rig = engine::GameObject::Create("Rig", character->GetTransform());
        for (const char* part : {"Body", "Head", "HandL", "HandR"})
            engine::GameObject::Create(part, rig->GetTransform());
        // Only a raw pointer to the animator is kept, and the local handle to its object goes at
        // the end of each pass. The loop below therefore relies on the engine, declared first and
        // destroyed last, to keep the objects alive.
        auto& animator = character->AddComponent<engine::Animator>();
        animator.SetController(controller);
        animator.SetInteger("Location", i % 5);
        animators.push_back(&animator);
    }
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            if (const char* trigger = TriggerFor(frame, i))
                animators[static_cast<size_t>(i)]->SetTrigger(trigger);
        }
        // Triggers for all characters are in place before the step, which then runs one whole
        // engine frame for them together.
        runner.Step();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorComponents)->Arg(100);

void BM_LoadCharacterController(benchmark::State& state) {
    // Created outside the loop, so its construction is not timed and every load goes through the
    // same instance.
    engine::Resources resources;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LoadAnimatorController(resources, "Animators/Character"));
}
BENCHMARK(BM_LoadCharacterController)->Unit(benchmark::kMicrosecond);

}  // namespace
