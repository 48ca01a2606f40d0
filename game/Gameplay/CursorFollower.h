#pragma once
// Carries its object towards a movement target on the ground plane, turning it as it goes.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

/// Each physics step while CanMove: moves the object horizontally towards the destination by
/// `movementSpeed` × the step and turns its forward axis towards the stored direction by at most
/// `rotationSpeed` × the step (radians). The height belongs to RiseUp(). Main thread only.
class CursorFollower final : public engine::Component {
public:
    /// Seconds of RiseUp().
    float riseDuration = 1.0f;
    /// Radians per second.
    float rotationSpeed = 1.0f;
    /// World units per second.
    float movementSpeed = 1.0f;
    bool CanMove = false;

    /// Stores the destination and the direction from it to the object.
    void SetMovementTarget(glm::vec3 target);
    /// The destination becomes the current position; the direction is zeroed; movement stops.
    void DisableMovement();
    void EnableMovement() { CanMove = true; }
    /// Tweens the world height to `level` over riseDuration.
    void RiseUp(float level);

    glm::vec3 Destination() const { return destination; }

protected:
    void FixedUpdate() override;

private:
    glm::vec3 destination{0.0f};
    glm::vec3 direction{0.0f};
};

}  // namespace game
