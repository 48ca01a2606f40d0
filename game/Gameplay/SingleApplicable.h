#pragma once
// An applicable delivered to one character along a guided arc.
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Sequence.h"
#include "game/Gameplay/Applicable.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/LevelViewMarkers.h"
#include "game/Gameplay/Respawnable.h"

namespace game {

/// Flies along a Bézier arc to `currentTarget` while its model spins; at the end it wakes the target
/// through HandleInteraction, raises OnUsageEnd and asks its respawnable to respawn. Needs the engine's
/// tween service. Main thread only.
class SingleApplicable final : public Applicable, public IPickable {
public:
    /// Seconds of the arc.
    float throwDuration = 1.0f;
    /// World units of the arc's control point above the midpoint.
    float throwCurveHeight = 0.5f;
    /// Degrees of spin about the model's x and z axes during the arc.
    float rotationDuringThrow = 180.0f;
    /// Set in content.
    engine::Transform* model = nullptr;
    Respawnable* respawnable = nullptr;
    /// The character the arc flies to.
    CharacterView* currentTarget = nullptr;
    /// World pose when the object started.
    glm::vec3 InitialPosition{0.0f};
    glm::quat InitialRotation{1.0f, 0.0f, 0.0f, 0.0f};

    /// Starts the arc to currentTarget (nothing without one).
    void InteractWithCharacter();
    /// Sets currentTarget to `target`, then starts the arc.
    void InitializeInfluence(CharacterView* target);
    /// Wakes currentTarget with this object's effect.
    void ApplyInfluence() override;
    /// True while an arc is under way.
    bool IsFlying() const { return flight.IsActive(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ThrowOnTarget();

    engine::Sequence flight;
};

}  // namespace game
