/*
 * Breaks a prop on its first collision with an object in the interactWith layers, swapping the
 * whole model for its fractured pieces. Shatter hides the model, throws the pieces outwards and
 * starts the countdown routine, which shrinks the pieces and destroys the object.
 */
#include "game/Gameplay/Destructible.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/Gameplay/CollisionExtension.h"

namespace game {

namespace {
constexpr float ShrinkSeconds = 3.0f;
}

void Destructible::OnCollisionEnter(const engine::Collision& collision) {
    // Later contacts are ignored, otherwise each would throw the pieces again and restart the
    // countdown.
    if (shattered || !collision.gameObject ||
        !CollisionExtension::IsInLayerMask(*collision.gameObject, interactWith))
        return;
    Shatter();
}

void Destructible::Shatter() {
    shattered = true;
    if (collider) collider->SetEnabled(false);
    if (meshRenderer) meshRenderer->SetEnabled(false);
    if (additionalMeshRenderer) additionalMeshRenderer->SetEnabled(false);
    if (fracturesRoot) {
        fracturesRoot->SetActive(true);
        if (burstSpeed > 0.0f) {
            const glm::vec3 centre = GetTransform().WorldPosition();
            for (auto* piece : fracturesRoot->GetComponentsInChildren<engine::Rigidbody>()) {
                glm::vec3 away = piece->GetTransform().WorldPosition() - centre;
                // Forces every piece upwards and keeps the vector non-zero for normalize: (3, -4,
                // 0) has length 5 and gets y = 4 + 2.5 + 0.05 = 6.55, and a piece exactly at the
                // centre goes straight up.
                away.y = std::abs(away.y) + 0.5f * glm::length(away) + 0.05f;
                piece->SetVelocity(glm::normalize(away) * burstSpeed);
            }
        }
    }
    StartRespawnCooldown();
}

void Destructible::StartRespawnCooldown() {
    if (!IsActiveAndEnabled()) return;
    // A repeated call replaces the running countdown, so the delay starts over.
    StopRoutine(countdown);
    countdown = StartRoutine(Countdown());
}

engine::Routine Destructible::Countdown() {
    float t = unscaleDelay;
    while (t > 0.0f) {
        co_await engine::NextFrame{};
        t -= GetGameObject().GetEngine().GetTime().DeltaTime();
    }
    // With no pieces to shrink or no tween service to run the shrinking, the object goes at once.
    if (!fracturesRoot || !engine::TweenService::Of(GetGameObject().GetEngine())) {
        engine::Object::Destroy(GetGameObject());
        co_return;
    }
    engine::DOScale(fracturesRoot->GetTransform(), 0.0f, ShrinkSeconds)
        .OnComplete([self = engine::WeakFrom(GetGameObject())] {
            // The callback holds a weak reference, so it does nothing if the object was removed
            // during the shrink.
            if (auto object = self.lock(); object && !object->IsDestroyRequested())
                engine::Object::Destroy(*object);
        });
}

}  // namespace game
