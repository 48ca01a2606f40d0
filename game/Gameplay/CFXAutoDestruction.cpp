/*
 * Starts a polling routine on enable that removes the effect's object once its particle system has
 * nothing alive.
 */
#include "game/Gameplay/CFXAutoDestruction.h"

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystemComponent.h"

namespace game {

namespace {
constexpr float CheckSeconds = 0.5f;
}

void CFXAutoDestruction::OnEnable() {
    if (!GetGameObject().GetComponent<engine::ParticleSystemComponent>()) return;
    StartRoutine(CheckIfAlive());
}

engine::Routine CFXAutoDestruction::CheckIfAlive() {
    for (;;) {
        // The wait precedes the first check, so a system that has not emitted yet gets half a
        // second before it can count as finished.
        co_await engine::WaitForSeconds{CheckSeconds};
        auto* system = GetGameObject().GetComponent<engine::ParticleSystemComponent>();
        // A particle system removed in the meantime counts as finished too.
        if (system && system->IsAlive(true)) continue;
        if (OnlyDeactivate) {
            GetGameObject().SetActive(false);
        } else {
            engine::Object::Destroy(GetGameObject());
        }
        co_return;
    }
}

}  // namespace game
