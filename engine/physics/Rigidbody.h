#pragma once
// A simulated body. The colliders on its object and on descendants without their own Rigidbody form
// its shape. Dynamic bodies are moved by the simulation, which writes their pose back to the Transform
// after each step; kinematic bodies are moved by code (MovePosition for a move that pushes others,
// or by setting the Transform, which is a teleport). Forces are accumulated and applied at the next
// fixed step. A disabled Rigidbody leaves the world and its colliders become static. Main thread only.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "detail/ForceMode.h"
#include "engine/core/Component.h"

namespace engine {

namespace detail {
class BodyRecord;
class WorldImpl;
}  // namespace detail

/// Creation values of a Rigidbody.
struct RigidbodyDesc {
    /// Kilograms (> 0).
    float mass = 1.0f;
    /// Linear drag per second (>= 0): each step scales the velocity by 1 / (1 + drag × step).
    float drag = 0.0f;
    /// Angular drag per second (>= 0), applied like drag.
    float angularDrag = 0.05f;
    /// Whether the world's gravity pulls the body.
    bool useGravity = true;
    /// A kinematic body is moved only by code and pushes dynamic bodies without being pushed.
    bool isKinematic = false;
    /// Centre of mass in the object's local space; none: the volume centre of the body's colliders.
    std::optional<glm::vec3> centerOfMass;
};

/// A rigid body component.
class Rigidbody final : public Component {
public:
    /// Throws std::invalid_argument for a mass that is not positive and finite or a negative drag.
    explicit Rigidbody(const RigidbodyDesc& desc = {});
    ~Rigidbody() override;

    /// Kilograms.
    float Mass() const { return desc.mass; }
    /// Throws std::invalid_argument unless positive and finite.
    void SetMass(float kilograms);
    float Drag() const { return desc.drag; }
    /// Throws std::invalid_argument for a negative or non-finite value.
    void SetDrag(float value);
    float AngularDrag() const { return desc.angularDrag; }
    /// Throws std::invalid_argument for a negative or non-finite value.
    void SetAngularDrag(float value);
    bool UseGravity() const { return desc.useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return desc.isKinematic; }
    void SetKinematic(bool value);

    /// Centre of mass in the object's local space (the computed one unless set).
    glm::vec3 CenterOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    /// Goes back to the centre computed from the colliders.
    void ResetCenterOfMass();
    /// Centre of mass in world space, where AddForce acts.
    glm::vec3 WorldCenterOfMass() const;

    /// Linear velocity of the centre of mass, metres per second, world space.
    glm::vec3 Velocity() const;
    /// Sets the velocity (wakes the body). Ignored by kinematic bodies, whose velocity comes from their
    /// moves.
    void SetVelocity(const glm::vec3& metresPerSecond);
    /// Angular velocity, radians per second about each world axis.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    /// Adds a force through the centre of mass, applied at the next fixed step (see ForceMode); wakes
    /// the body. Kinematic bodies ignore forces.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque, world axes, newton-metres (Force), or an angular impulse (Impulse); the
    /// Acceleration and VelocityChange modes multiply by the mass. Applied at the next fixed step.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Adds `force` acting at `worldPoint`: the force through the centre of mass plus the torque
    /// (worldPoint − WorldCenterOfMass()) × force, with the same modes and timing as AddForce.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    /// Moves the body to `worldPosition` during the next step: a kinematic body travels there (its
    /// velocity pushes what it meets); a dynamic body is placed there.
    void MovePosition(const glm::vec3& worldPosition);
    /// As MovePosition, for the rotation.
    void MoveRotation(const glm::quat& worldRotation);

    /// Puts the body to sleep (it stops moving until something wakes it) and clears its velocity.
    void Sleep();
    /// Wakes a sleeping body.
    void WakeUp();
    /// True while the simulation lets the body sleep (always false outside a world).
    bool IsSleeping() const;

    /// Position for rendering: between the last two steps' poses, at the time the current frame shows
    /// (see PhysicsWorld::InterpolationFactor); the Transform's position outside a world.
    glm::vec3 InterpolatedPosition() const;
    /// Rotation for rendering, as InterpolatedPosition.
    glm::quat InterpolatedRotation() const;

    /// True while the body takes part in the current PhysicsWorld.
    bool IsInWorld() const { return record != nullptr; }

private:
    friend class detail::WorldImpl;
    void OnEnable() override;
    void OnDisable() override;
    void PropertiesChanged();

    RigidbodyDesc desc;
    // Kept while the body is outside a world, and handed over when it joins one.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    // Accumulated until the next step: forces (N), torques (N·m), impulses (N·s), angular impulses.
    glm::vec3 pendingForce{0.0f};
    glm::vec3 pendingTorque{0.0f};
    glm::vec3 pendingImpulse{0.0f};
    glm::vec3 pendingAngularImpulse{0.0f};
    std::optional<glm::vec3> pendingPosition;
    std::optional<glm::quat> pendingRotation;
    detail::BodyRecord* record = nullptr;  // owned by the world; cleared when the body leaves it
};

}  // namespace engine
