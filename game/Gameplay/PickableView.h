#pragma once
// The hold-and-carry way of handing an applicable to a character, ending in its guided arc.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/Gameplay/CursorFollower.h"
#include "game/Gameplay/GitterMover.h"
#include "game/Gameplay/ICursorInteractor.h"
#include "game/Gameplay/Respawnable.h"
#include "game/Gameplay/SingleApplicable.h"

namespace game {

/// Drives its follower, jitter and applicable; something else (a drag component, authored wiring) calls
/// the interaction operations. Main thread only.
class PickableView final : public engine::Component, public ICursorInteractor {
public:
    /// Set in content.
    CursorFollower* cursorFollower = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    GitterMover* gitterMover = nullptr;
    SingleApplicable* Applicable = nullptr;
    /// Seconds of the way back after a cancel.
    float goBackDuration = 1.0f;
    Respawnable* respawnable = nullptr;
    float RiseHeight = 0.0f;
    glm::vec3 MovementTarget{0.0f};

    /// The respawnable's scaler has finished scaling (true without one).
    bool CanInteract() const override;
    void CursorInteractionStart(float riseHeight, glm::vec3 movementTarget) override;
    void CursorInteractionProceed(glm::vec3 moveTo) override;
    void CursorInteractionEndSuccessfully(CharacterView* influenceTarget) override;
    /// As CursorInteractionEndSuccessfully without the jitter reset.
    void InitializeInteraction(CharacterView* influenceReceiver);
    void CursorInteractionCancel() override;

protected:
    void Start() override;

private:
    engine::Subscription usageEnd;
};

}  // namespace game
