/*
 * Picks a random direction by rejection sampling and nudges a centre of mass along it.
 */
#include "game/Gameplay/detail/ThrowPoint.h"

namespace game::detail {

glm::vec3 RandomUnitDirection(std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    for (;;) {
        const glm::vec3 p{coordinate(random), coordinate(random), coordinate(random)};
        const float length = glm::length(p);
        // Points outside the unit ball are redrawn, since cube corners would skew directions;
        // near-zero lengths would make the division unstable.
        if (length > 1e-4f && length <= 1.0f) return p / length;
    }
}

glm::vec3 ThrowPoint(glm::vec3 centerOfMass, std::mt19937& random) {
    return centerOfMass + RandomUnitDirection(random) * 0.002f;
}

}  // namespace game::detail
