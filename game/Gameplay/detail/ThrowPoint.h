#pragma once
// Where a throw's force is applied: the body's centre of mass, off by a hair in a random direction, so
// the object spins a little. The player's throw and the tutorial's use the same rule.
#include <random>

#include <glm/glm.hpp>

namespace game::detail {

/// A direction of length 1, uniform over the sphere (a point inside the unit ball, normalized).
glm::vec3 RandomUnitDirection(std::mt19937& random);
/// `centerOfMass` + a random direction × 0.002 (world units).
glm::vec3 ThrowPoint(glm::vec3 centerOfMass, std::mt19937& random);

}  // namespace game::detail
