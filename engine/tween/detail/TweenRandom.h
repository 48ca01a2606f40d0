#pragma once
// Internal: random directions for shakes, from a seeded generator so a seed gives the same shake everywhere.
#include <glm/vec3.hpp>

#include "engine/base/SeededRandom.h"

namespace engine::detail {

/// Uniform direction of length 1.
glm::vec3 RandomDirection(SeededRandom& random);

}  // namespace engine::detail
