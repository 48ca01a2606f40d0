/*
 * Remembers the starting pose and restores it in OnRespawnEnd(). Asking for a respawn only raises
 * the event; the object does not move until OnRespawnEnd() is called.
 */
#include "game/Gameplay/Respawnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void Respawnable::Start() {
    auto& transform = GetTransform();
    respawnData = {&GetGameObject(), transform.WorldPosition(), transform.WorldRotation(),
                   transform.LocalScale()};
}

void Respawnable::RequestRespawn() {
    respawnNeeded.Raise(*this);
}

void Respawnable::OnRespawnEnd() {
    auto& transform = GetTransform();
    transform.SetWorldPosition(respawnData.initialPosition);
    transform.SetWorldRotation(respawnData.initialRotation);
    transform.SetLocalScale(respawnData.initialScale);
    if (model) model->SetWorldRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Without this the body would carry its old speed into the restored pose.
    if (rb) rb->SetVelocity(glm::vec3(0.0f));
    if (scaler) scaler->Shake();
}

}  // namespace game
