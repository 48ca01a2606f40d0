#pragma once
// Internal: Euler angles in degrees applied Z, then X, then Y (the order content authors expect), and
// the inverse, reported in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::detail {

glm::quat EulerDegreesToQuat(glm::vec3 degrees);
glm::vec3 QuatToEulerDegrees(const glm::quat& rotation);

}  // namespace engine::detail
