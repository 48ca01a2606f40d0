#pragma once
// The result of one ray or sphere cast hit.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;

/// Where a cast hit what. The pointers stay valid while the components exist (they are scene objects).
struct RaycastHit {
    /// World point of the hit (on the collider's surface).
    glm::vec3 point{0.0f};
    /// World surface normal at the hit, unit length, facing the cast.
    glm::vec3 normal{0.0f};
    /// Distance from the cast's origin along its direction, world units.
    float distance = 0.0f;
    /// The collider that was hit.
    Collider* collider = nullptr;
    /// The rigid body the collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
