/*
 * Runs a scripted first throw as a chain of callbacks gated by the tutorial's state. LevelStarted
 * blocks input, freezes the waiting pickable and starts a delay routine; the routine starts the
 * hint's demonstration, and the hint's swipe-finished event leads to the automatic throw, the
 * delayed praise and the return of input. LevelEnding cuts that chain short while it is running.
 * Update keeps input off between those points, so each way out has to leave the running states.
 */
#include "game/Gameplay/Tutorial.h"

#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/Gameplay/detail/ThrowPoint.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

void Tutorial::Awake() {
    // The hint is left out of this check because it is lazy; OnLevelStarted handles one that
    // cannot be found.
    if (!pickableSpawner || !signalBus || !inputProvider)
        throw std::logic_error("Tutorial was not injected: register it with the component injectors");
    pickableSpawned =
        pickableSpawner->PickableSpawned([this](Pickable& pickable) { OnPickableSpawned(pickable); });
    levelStarted =
        signalBus->SubscribeScoped<LevelStarted>([this](const LevelStarted&) { OnLevelStarted(); });
    levelEnding = signalBus->SubscribeScoped<LevelEnding>([this](const LevelEnding&) { OnLevelEnding(); });
}

void Tutorial::OnDestroy() {
    // Only this state has a demonstration on screen that needs stopping.
    if (state == TutorialState::Demonstrating) {
        try {
            tutorialHint->StopTutorial();
        } catch (const std::exception&) {
            // The hint went first (the game scene is being unloaded); nothing left to stop.
        }
    }
    pickableSpawned.Reset();
    swipeFinished.Reset();
    levelStarted.Reset();
    levelEnding.Reset();
}

void Tutorial::Update() {
    // The level's start may turn input on after LevelStarted's firing (a step that waits); the
    // demonstration keeps it off until the automatic throw.
    if (IsRunning() && inputProvider->IsEnabled()) inputProvider->Disable();
}

void Tutorial::SpawnNextPickable() {
    // Acts only on the last spawn reported to this tutorial, without the fallback search of
    // WaitingPickable.
    if (auto pickable = tutorialPickable.lock(); pickable && !pickable->IsDestroyRequested())
        pickable->ThrowFinished();
}

void Tutorial::OnPickableSpawned(Pickable& pickable) {
    // Held weakly, so the tutorial does not keep a pickable alive; a later spawn replaces an
    // earlier one.
    tutorialPickable = engine::WeakFrom(pickable);
}

void Tutorial::OnLevelStarted() {
    // One run per tutorial: a finished one that is still around is not the current level's.
    if (state != TutorialState::Waiting) return;
    inputProvider->Disable();
    try {
        swipeFinished = tutorialHint->SwipeFinished([this] { OnTutorialSwipeFinished(); });
    } catch (const std::exception& error) {
        engine::Log::Error(
            std::string("<color=red>Tutorial: no tutorial hint in the game's interface; playing without "
                        "the tutorial: ") +
            error.what() + "</color>");
        // Finished rather than Waiting, so a later LevelStarted does not try the hint again.
        state = TutorialState::Finished;
        inputProvider->Enable();
        return;
    }
    state = TutorialState::Started;
    HoldWaitingPickable();
    demonstration = StartRoutine(StartTutorialAfterDelay());
}

engine::Routine Tutorial::StartTutorialAfterDelay() {
    co_await engine::WaitForSeconds{startDelay};
    // Must be set before StartTutorial: a hint without a hand or end points raises its
    // swipe-finished event inside that call, and OnTutorialSwipeFinished ignores it in any other
    // state.
    state = TutorialState::Demonstrating;
    tutorialHint->StartTutorial();
}

void Tutorial::OnTutorialSwipeFinished() {
    if (state != TutorialState::Demonstrating) return;
    tutorialHint->StopTutorial();
    praise = StartRoutine(ShowPraiseAfterDelay());
    ThrowTutorialPickable();
    pickableSpawned.Reset();
    swipeFinished.Reset();
    // Once this is no longer a running state, Update stops switching input off again on the next
    // frame.
    state = TutorialState::Finished;
    inputProvider->Enable();
}

engine::Routine Tutorial::ShowPraiseAfterDelay() {
    co_await engine::WaitForSeconds{praiseDelay};
    tutorialHint->ShowPraiseText();
}

Pickable* Tutorial::WaitingPickable() const {
    if (auto pickable = tutorialPickable.lock();
        pickable && !pickable->IsDestroyRequested() && !pickable->Thrown())
        return pickable.get();
    // The last spawn was missed (the spawner spawned before this tutorial existed): the spawner's own
    // waiting pickable is the one to throw.
    const auto spawned = pickableSpawner->SpawnedPickables();
    // Searches from the back, so of several unthrown pickables the last in the list is chosen.
    for (auto it = spawned.rbegin(); it != spawned.rend(); ++it)
        if (!(*it)->Thrown()) return *it;
    return nullptr;
}

void Tutorial::HoldWaitingPickable() {
    Pickable* pickable = WaitingPickable();
    auto* body = pickable ? pickable->GetGameObject().GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    // The demonstration throws from where the hand starts; the pickable waits there, at rest, until then.
    heldBody = engine::WeakFrom(*body);
    // Remembered so that release restores the body's own setting instead of forcing gravity on.
    heldUsesGravity = body->UseGravity();
    body->SetUseGravity(false);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
}

void Tutorial::ReleaseHeldPickable() {
    auto body = heldBody.lock();
    // Clearing the reference makes a second release do nothing, so a later call cannot overwrite
    // the gravity setting.
    heldBody.reset();
    if (body && !body->IsDestroyRequested()) body->SetUseGravity(heldUsesGravity);
}

void Tutorial::ThrowTutorialPickable() {
    // Comes before the early returns below, so a held body gets its gravity back even when nothing
    // is thrown.
    ReleaseHeldPickable();
    Pickable* pickable = WaitingPickable();
    if (!pickable) {
        engine::Log::Warning("<color=yellow>Tutorial: no pickable is waiting; nothing to throw</color>");
        return;
    }
    auto* body = pickable->GetGameObject().GetComponent<engine::Rigidbody>();
    if (!body) {
        engine::Log::Error("<color=red>Tutorial: the pickable has no Rigidbody; nothing to throw</color>");
        return;
    }
    // A force applied off the centre of mass also spins the body. The generator has a fixed seed,
    // so its sequence of draws is the same for each new tutorial.
    body->AddForceAtPosition(forceForPickable, detail::ThrowPoint(body->WorldCenterOfMass(), random));
    pickable->ThrowFinished();
}

void Tutorial::OnLevelEnding() {
    if (!IsRunning()) return;
    // Stopped first, so a delay still pending cannot start the demonstration after the level has
    // ended.
    StopRoutine(demonstration);
    if (state == TutorialState::Demonstrating) tutorialHint->StopTutorial();
    ReleaseHeldPickable();
    pickableSpawned.Reset();
    swipeFinished.Reset();
    state = TutorialState::Finished;
}

}  // namespace game
