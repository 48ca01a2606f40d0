#pragma once
// A half-line in world space, e.g. from the camera through a point on the screen.
#include <glm/vec3.hpp>

namespace engine {

/// `origin` plus a unit `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
