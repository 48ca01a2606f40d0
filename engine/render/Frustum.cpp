#include "engine/render/detail/Frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Gribb-Hartmann: each plane is the last row of the matrix plus or minus one of the others.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) {
            p /= length;
        }
    }
}

bool Frustum::IntersectsSphere(const glm::vec3& centre, float radius) const {
    for (const auto& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
