#pragma once
// A capsule (a cylinder with hemispherical ends) along one local axis. The radius scales with the
// larger of the two other axes' scales, the height with the axis' own scale.
#include "engine/physics/Collider.h"

namespace engine {

/// The local axis a capsule runs along.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

/// Creation values of a CapsuleCollider.
struct CapsuleColliderDesc {
    /// Local radius (> 0).
    float radius = 0.5f;
    /// Total local height, end cap to end cap (> 0; a height below 2 × radius gives a sphere).
    float height = 2.0f;
    CapsuleAxis axis = CapsuleAxis::Y;
    /// Capsule centre, local space.
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    PhysicsMaterial material;
};

/// A capsule collider.
class CapsuleCollider final : public Collider {
public:
    /// Throws std::invalid_argument for a radius or height that is not positive and finite.
    explicit CapsuleCollider(const CapsuleColliderDesc& desc = {});

    float Radius() const { return radius; }
    /// Throws std::invalid_argument unless positive and finite.
    void SetRadius(float value);
    /// Total height, end cap to end cap.
    float Height() const { return height; }
    /// Throws std::invalid_argument unless positive and finite.
    void SetHeight(float value);
    CapsuleAxis Axis() const { return axis; }
    void SetAxis(CapsuleAxis value);

private:
    void DescribeShape(detail::ShapeDescription& geometry) const override;
    float radius;
    float height;
    CapsuleAxis axis;
};

}  // namespace engine
