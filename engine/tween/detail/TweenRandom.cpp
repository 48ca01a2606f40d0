#include "engine/tween/detail/TweenRandom.h"

#include <cmath>

namespace engine::detail {

glm::vec3 RandomDirection(SeededRandom& random) {
    // Rejection sampling keeps the direction uniform; the loop ends almost always within two rounds.
    for (int i = 0; i < 64; ++i) {
        const glm::vec3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        const float len2 = v.x * v.x + v.y * v.y + v.z * v.z;
        if (len2 > 1e-6f && len2 <= 1.0f) return v / std::sqrt(len2);
    }
    return {0.0f, 1.0f, 0.0f};
}

}  // namespace engine::detail
