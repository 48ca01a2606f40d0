#pragma once
// A prop that shatters into its pre-broken pieces when something of the right layers hits it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace game {

/// intact → shattered (pieces under `fracturesRoot` shown, countdown of `unscaleDelay` scaled seconds) →
/// the pieces shrink to nothing over 3 s → the object is destroyed. Main thread only.
class Destructible final : public engine::Component {
public:
    /// Set in content: layers whose objects shatter it.
    engine::LayerMask interactWith = 0;
    engine::Collider* collider = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    /// Optional: a second renderer hidden on shattering.
    engine::MeshRenderer* additionalMeshRenderer = nullptr;
    /// Holder of the pieces, inactive until shattering.
    engine::GameObject* fracturesRoot = nullptr;
    /// Scaled seconds from shattering until the pieces start to shrink.
    float unscaleDelay = 5.0f;
    /// Speed (m/s) the pieces' rigid bodies get away from the prop's centre when it shatters; 0: they
    /// just fall.
    float burstSpeed = 0.0f;

    /// Starts the pieces' countdown without shattering.
    void StartRespawnCooldown();
    /// True once shattered.
    bool IsShattered() const { return shattered; }

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Shatter();
    engine::Routine Countdown();

    bool shattered = false;
    engine::RoutineHandle countdown;
};

}  // namespace game
