#include "game/Gameplay/Pickable.h"

#include "engine/core/GameObject.h"

namespace game {

void Pickable::ThrowFinished() {
    thrown = true;
    throwFinished.Raise();
    StartRespawnCooldown();
}

void Pickable::StartRespawnCooldown() {
    if (!IsActiveAndEnabled()) return;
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
