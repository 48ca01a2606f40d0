#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the world values derived
// from them. Axes are left-handed: +X right, +Y up, +Z forward (a camera looks along +Z). Positive
// rotation follows glm's quaternions: 90 degrees about +Y turns +Z (forward) to +X (right), 90 degrees
// about +X turns forward to -Y (down). Euler angles are degrees applied Z first, then X, then Y
// (rotation = Ry * Rx * Rz). Every GameObject has exactly one Transform, made with it and destroyed with
// it. Main thread only.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Local and world placement of one object; world values are cached and recomputed after changes.
class Transform final : public Component {
public:
    /// Position relative to the parent (world units).
    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    /// Rotation relative to the parent.
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    /// Scale relative to the parent.
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& scale);

    /// Position in the world.
    glm::vec3 WorldPosition() const;
    /// Moves the object so that its world position is `position` (the parent's scale must be non-zero).
    void SetWorldPosition(const glm::vec3& position);
    /// Rotation in the world (the parents' rotations composed with the local one).
    glm::quat WorldRotation() const;
    void SetWorldRotation(const glm::quat& rotation);
    /// World rotation as Euler angles in degrees.
    glm::vec3 WorldEulerAngles() const;
    void SetWorldEulerAngles(const glm::vec3& degrees);
    /// Scale in the world: the product of the local scales up the hierarchy (exact without skew).
    glm::vec3 WorldScale() const;
    /// Sets the local scale so that WorldScale() becomes `scale` (the parent's scale must be non-zero).
    void SetWorldScale(const glm::vec3& scale);

    /// World direction of the object's +X (unit length).
    glm::vec3 Right() const;
    /// World direction of the object's +Y.
    glm::vec3 Up() const;
    /// World direction of the object's +Z, where it looks.
    glm::vec3 Forward() const;
    /// Turns the object so that Forward() points at `worldTarget`, with Up() as close to `worldUp` as
    /// possible. Does nothing when the target is at the object's position.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    /// Local space to world space: parent matrix * translate * rotate * scale.
    const glm::mat4& LocalToWorldMatrix() const;
    /// World space to local space (inverse of LocalToWorldMatrix).
    glm::mat4 WorldToLocalMatrix() const;
    /// A point in local space, in world space.
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    /// A world point in local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    /// A local direction in world space, rotated only (length kept).
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;
    /// A world direction in local space, rotated only.
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;

    /// The parent's transform, or nullptr for a root object.
    Transform* Parent() const;
    /// Moves the object under `parent` (nullptr: a root of its current scene), as the last child. With
    /// `keepWorld` the world position, rotation and scale stay; otherwise the local values stay. Throws
    /// std::invalid_argument when `parent` is this object or one of its descendants, or is destroyed.
    void SetParent(Transform* parent, bool keepWorld = true);
    /// Number of children.
    size_t ChildCount() const;
    /// The child at `index` in sibling order; throws std::out_of_range.
    Transform& GetChild(size_t index) const;

    std::shared_ptr<Object> SharedObject() override;

    /// Changes whenever the world pose may have changed (own or an ancestor's move, a new parent), so a
    /// cache of it can tell cheaply that it is still good.
    std::uint64_t WorldVersion() const {
        UpdateWorld();
        return worldVersion;
    }
    /// Internal: from now on every change of this world pose also counts in the engine's UiChanges().
    void ReportMovesAsUiChanges() { movesAreUiChanges = true; }

private:
    friend class GameObject;
    friend class detail::Lifecycle;
    Transform();

    void MarkWorldDirty();
    void UpdateWorld() const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    mutable glm::mat4 world{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale{1.0f};
    mutable bool worldDirty = true;
    bool movesAreUiChanges = false;
    mutable std::uint64_t worldVersion = 0;
};

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
glm::quat EulerDegreesToQuat(const glm::vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerDegreesToQuat.
glm::vec3 QuatToEulerDegrees(const glm::quat& rotation);

}  // namespace engine
