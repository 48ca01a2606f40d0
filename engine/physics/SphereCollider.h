#pragma once
// A sphere in the object's local space; a non-uniform scale uses its largest axis.
#include "engine/physics/Collider.h"

namespace engine {

/// Creation values of a SphereCollider.
struct SphereColliderDesc {
    /// Local radius (> 0).
    float radius = 0.5f;
    /// Sphere centre, local space.
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    PhysicsMaterial material;
};

/// A sphere collider.
class SphereCollider final : public Collider {
public:
    /// Throws std::invalid_argument for a radius that is not positive and finite.
    explicit SphereCollider(const SphereColliderDesc& desc = {});

    /// Local radius.
    float Radius() const { return radius; }
    /// Throws std::invalid_argument unless positive and finite.
    void SetRadius(float value);

private:
    void DescribeShape(detail::ShapeDescription& geometry) const override;
    float radius;
};

}  // namespace engine
