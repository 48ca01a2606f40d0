#pragma once
// What a collider asks the simulation to build, in the collider's own (unscaled) space. Kept free of
// Bullet types so that the public collider headers stay Bullet-free.
#include <vector>

#include <glm/glm.hpp>

namespace engine::detail {

class ColliderRecord;

/// A collider's geometry before the object's scale is applied.
struct ShapeDescription {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    /// Box: full size; Sphere: x = radius; Capsule: x = radius, y = total height, z = axis (0 X, 1 Y, 2 Z).
    glm::vec3 dimensions{1.0f};
    /// ConvexHull: the points, local space.
    const std::vector<glm::vec3>* points = nullptr;
};

}  // namespace engine::detail
