#pragma once
// The view volume as six planes, for culling bounding spheres.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// Planes of a view-projection matrix (OpenGL clip space, -w..w on every axis), normals pointing in.
class Frustum {
public:
    /// The frustum of `viewProjection` (projection * view).
    explicit Frustum(const glm::mat4& viewProjection);
    /// True unless the sphere lies entirely outside one plane; spheres touching the volume count as inside.
    bool IntersectsSphere(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes{};
};

}  // namespace engine
