/*
 * Takes an object through being held by the cursor. The start switches gravity off and lets the
 * follower lead, each proceed call moves the follower's target, and the end either hands the
 * object to its applicable's arc or sends it back. The linked components are optional, and a
 * missing one just drops its part.
 */
#include "game/Gameplay/PickableView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"

namespace game {

void PickableView::Start() {
    if (!Applicable) return;
    // When the arc has delivered the object, the follower is stopped and the target left from the
    // carry is cleared.
    usageEnd = Applicable->OnUsageEnd([this](game::Applicable&) {
        if (!cursorFollower) return;
        cursorFollower->DisableMovement();
        cursorFollower->SetMovementTarget(glm::vec3(0.0f));
    });
}

bool PickableView::CanInteract() const {
    return !respawnable || !respawnable->scaler || respawnable->scaler->IsScaleFinished;
}

void PickableView::CursorInteractionStart(float riseHeight, glm::vec3 movementTarget) {
    if (!CanInteract()) return;
    RiseHeight = riseHeight;
    MovementTarget = movementTarget;
    if (cursorFollower) cursorFollower->RiseUp(riseHeight);
    if (rigidbody) rigidbody->SetUseGravity(false);
    if (gitterMover) gitterMover->CanMoove = true;
    if (cursorFollower) {
        // The target is set before movement is enabled, so the follower never sets off towards the
        // previous one.
        cursorFollower->SetMovementTarget(movementTarget);
        cursorFollower->EnableMovement();
    }
}

void PickableView::CursorInteractionProceed(glm::vec3 moveTo) {
    if (cursorFollower) cursorFollower->SetMovementTarget(moveTo);
}

void PickableView::CursorInteractionEndSuccessfully(CharacterView* influenceTarget) {
    if (gitterMover) gitterMover->ResetPosition();
    InitializeInteraction(influenceTarget);
}

void PickableView::InitializeInteraction(CharacterView* influenceReceiver) {
    // The arc owns the object's position from here on.
    if (cursorFollower) cursorFollower->DisableMovement();
    // A way-back move from an earlier cancel may still be running on this transform and would
    // compete with the arc for the position.
    engine::DOKill(GetTransform());
    if (Applicable) Applicable->InitializeInfluence(influenceReceiver);
}

void PickableView::CursorInteractionCancel() {
    if (gitterMover) gitterMover->ResetPosition();
    // The position glides back over goBackDuration, while the rotation below snaps at once.
    if (Applicable) engine::DOMove(GetTransform(), Applicable->InitialPosition, goBackDuration);
    if (cursorFollower) cursorFollower->DisableMovement();
    if (Applicable) GetTransform().SetWorldRotation(Applicable->InitialRotation);
    if (rigidbody) rigidbody->SetUseGravity(true);
}

}  // namespace game
