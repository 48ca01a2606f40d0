#include "engine/render/detail/MeshData.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = sphereCentre = glm::vec3(0.0f);
        sphereRadius = 0.0f;
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
    // Centred on the box rather than a minimal sphere: cheap, stable and tight enough for culling.
    sphereCentre = (boundsMin + boundsMax) * 0.5f;
    float r2 = 0.0f;
    for (const auto& v : vertices) {
        const glm::vec3 d = v.position - sphereCentre;
        r2 = std::max(r2, glm::dot(d, d));
    }
    sphereRadius = std::sqrt(r2);
}

}  // namespace engine
