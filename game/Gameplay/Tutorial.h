#pragma once
// The first level's tutorial: input blocked, the hand shows the swipe twice, then the game throws the
// waiting pickable itself, praises the player and hands input back.
#include <memory>
#include <random>

#include <glm/glm.hpp>

#include "detail/TutorialHint.h"
#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/di/Lazy.h"
#include "engine/physics/Rigidbody.h"
#include "engine/signals/SignalBus.h"
#include "framework/Input/IInputProvider.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/PickableSpawner.h"

namespace game {

/// Where the tutorial is in one level run.
enum class TutorialState {
    /// Subscribed, waiting for the level to start.
    Waiting,
    /// The level started: input blocked, the demonstration due in a second.
    Started,
    /// The hand swipes.
    Demonstrating,
    /// The automatic throw is done and input is back; the tutorial listens to nothing but LevelStarted.
    Finished
};

/// Placed in the tutorial level's area, so it is created with the level (after the level flow's own
/// subscriptions, hence it reacts to LevelStarted after the flow enabled input) and destroyed with it.
/// Until the demonstration is over it keeps input blocked, even against a step of the level's start that
/// turns input on later than LevelStarted's firing. When the level ends before the demonstration is over
/// (a restart), it stops waiting, so nothing throws or enables input behind the home screen. The waiting
/// pickable is held at rest (no gravity) until the automatic throw, which starts where the hand does.
/// Main thread only.
class Tutorial final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(&Tutorial::tutorialHint, &Tutorial::pickableSpawner, &Tutorial::signalBus,
                                   &Tutorial::inputProvider);
    }

    /// Set in content: world-space force of the automatic throw, newtons for one physics step.
    glm::vec3 forceForPickable{101.6f, 304.6f, 203.4f};
    /// Set in content: seconds (scaled) from the level's start to the demonstration.
    float startDelay = 1.0f;
    /// Set in content: seconds (scaled) from the automatic throw to the praise.
    float praiseDelay = 0.8f;

    /// Marks the current tutorial pickable thrown (for wiring in content).
    void SpawnNextPickable();

    /// Where the tutorial is.
    TutorialState State() const { return state; }
    /// True from the level's start until the automatic throw: input is the tutorial's.
    bool IsRunning() const {
        return state == TutorialState::Started || state == TutorialState::Demonstrating;
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPickableSpawned(Pickable& pickable);
    void OnLevelStarted();
    void OnLevelEnding();
    void OnTutorialSwipeFinished();
    void ThrowTutorialPickable();
    Pickable* WaitingPickable() const;
    void HoldWaitingPickable();
    void ReleaseHeldPickable();
    engine::Routine StartTutorialAfterDelay();
    engine::Routine ShowPraiseAfterDelay();

    engine::di::Lazy<TutorialHint> tutorialHint;
    std::shared_ptr<PickableSpawner> pickableSpawner;
    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<orvane::IInputProvider> inputProvider;

    TutorialState state = TutorialState::Waiting;
    std::weak_ptr<Pickable> tutorialPickable;
    std::weak_ptr<engine::Rigidbody> heldBody;
    bool heldUsesGravity = true;
    std::mt19937 random{0x7070};
    engine::RoutineHandle demonstration;
    engine::RoutineHandle praise;
    engine::Subscription pickableSpawned;
    engine::Subscription swipeFinished;
    engine::Subscription levelStarted;
    engine::Subscription levelEnding;
};

}  // namespace game
