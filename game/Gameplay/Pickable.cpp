/*
 * Ends a pickable's life after its throw: marks it, notifies listeners, then waits and removes it.
 */
#include "game/Gameplay/Pickable.h"

#include "engine/core/GameObject.h"
#include "framework/Utils/Bump.h"

namespace game {

void Pickable::ThrowFinished() {
    // Set before the event is raised, so handlers already see Thrown() as true.
    thrown = true;
    // The pulse says "throw me"; a thrown object stops saying it.
    if (auto* pulse = GetGameObject().GetComponentInChildren<corvela::Bump>()) pulse->Enabled(false);
    throwFinished.Raise();
    StartRespawnCooldown();
}

void Pickable::StartRespawnCooldown() {
    if (!IsActiveAndEnabled()) return;
    // Stopping the earlier countdown first keeps at most one running.
    StopRoutine(countdown);
    countdown = StartRoutine(Vanish());
}

engine::Routine Pickable::Vanish() {
    co_await engine::WaitForSeconds{unscaleDelay};
    if (scaler) {
        scaler->Unscale();
    } else {
        engine::Object::Destroy(GetGameObject());
    }
}

}  // namespace game
