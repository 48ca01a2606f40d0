/*
 * Moves an object over the ground towards a stored destination and turns it about the vertical
 * axis, one physics step at a time. SetMovementTarget supplies destination and heading, and
 * FixedUpdate consumes them only while CanMove is set. The heading is fixed when the target is
 * set, so turning can go on after the destination is reached. Height is left to the RiseUp tween.
 */
#include "game/Gameplay/CursorFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"

namespace game {

void CursorFollower::SetMovementTarget(glm::vec3 target) {
    destination = target;
    const glm::vec3 d = GetTransform().WorldPosition() - target;
    direction = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f);
}

void CursorFollower::DisableMovement() {
    // Clearing both values as well as the flag keeps a later EnableMovement from resuming the old
    // trip.
    destination = GetTransform().WorldPosition();
    direction = glm::vec3(0.0f);
    CanMove = false;
}

void CursorFollower::RiseUp(float level) {
    engine::DOMoveY(GetTransform(), level, riseDuration);
}

void CursorFollower::FixedUpdate() {
    if (!CanMove) return;
    auto& transform = GetTransform();
    const float step = GetGameObject().GetEngine().GetTime().FixedDeltaTime();
    glm::vec3 position = transform.WorldPosition();
    glm::vec2 toGo{destination.x - position.x, destination.z - position.z};
    const float distance = glm::length(toGo);
    const float move = movementSpeed * step;
    if (distance > 1e-6f) {
        // The last step covers just the remaining distance, so the object lands on the destination
        // without overshooting: at speed 1 and a 0.02 s step, 0.01 left moves it 0.01.
        const glm::vec2 delta = distance <= move ? toGo : toGo / distance * move;
        position.x += delta.x;
        position.z += delta.y;
        transform.SetWorldPosition(position);
    }
    glm::vec3 flat{direction.x, 0.0f, direction.z};
    if (glm::length(flat) < 1e-6f) return;
    flat = glm::normalize(flat);
    const glm::vec3 forward = transform.Forward();
    const float angle = std::acos(std::clamp(
        glm::dot(glm::normalize(glm::vec3(forward.x, 0.0f, forward.z) + 1e-6f), flat), -1.0f, 1.0f));
    if (angle < 1e-4f) return;
    const float turn = std::min(angle, rotationSpeed * step);
    // Only x and z of the forward axis enter the y of this cross product, so a tilt does not
    // change the turning side.
    const float sign = glm::cross(forward, flat).y >= 0.0f ? 1.0f : -1.0f;
    transform.SetWorldRotation(glm::angleAxis(sign * turn, glm::vec3(0.0f, 1.0f, 0.0f)) *
                               transform.WorldRotation());
}

}  // namespace game
