#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other party of a contact, seen from the receiver.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

/// One point of a contact between two colliders.
struct ContactPoint {
    /// World point halfway between the two surfaces.
    glm::vec3 point{0.0f};
    /// World unit normal pointing from the other collider towards this one.
    glm::vec3 normal{0.0f};
    /// Distance between the surfaces at the point; negative while they overlap.
    float separation = 0.0f;
    /// The receiver's collider.
    Collider* thisCollider = nullptr;
    /// The other collider.
    Collider* otherCollider = nullptr;
};

/// A contact between one of the receiver's colliders and another collider. Pointers stay valid while the
/// components exist; the value itself is only valid during the callback (copy what you keep).
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, or nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// The receiver's own collider in this contact.
    Collider* thisCollider = nullptr;
    /// Contact points of this step (empty for Exit).
    std::vector<ContactPoint> contacts;
    /// The other body's velocity minus the receiver's before the step, metres per second (static
    /// colliders count as still).
    glm::vec3 relativeVelocity{0.0f};
    /// Total impulse the solver applied to the receiver in this step, newton-seconds (zero for Exit).
    glm::vec3 impulse{0.0f};
};

}  // namespace engine
