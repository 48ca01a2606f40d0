#pragma once
// The convex hull of a set of local points (a mesh's vertices, say), scaled with the object.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// Creation values of a MeshCollider.
struct MeshColliderDesc {
    /// Local points; the collider is their convex hull (at least 4 points that are not coplanar).
    std::vector<glm::vec3> points;
    bool isTrigger = false;
    PhysicsMaterial material;
};

/// A convex-hull collider. Its Center() shifts the points.
class MeshCollider final : public Collider {
public:
    /// Throws std::invalid_argument for fewer than 4 points or a non-finite coordinate.
    explicit MeshCollider(const MeshColliderDesc& desc);

    /// The hull's points, local space.
    const std::vector<glm::vec3>& Points() const { return points; }
    /// Throws std::invalid_argument for fewer than 4 points or a non-finite coordinate.
    void SetPoints(std::vector<glm::vec3> value);

private:
    void DescribeShape(detail::ShapeDescription& geometry) const override;
    std::vector<glm::vec3> points;
};

}  // namespace engine
