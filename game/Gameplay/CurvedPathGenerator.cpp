#include "game/Gameplay/CurvedPathGenerator.h"

namespace game {

glm::vec3 CurvedPathGenerator::ControlPoint(glm::vec3 startpoint, glm::vec3 endPoint, float curveHeigh) {
    return startpoint + (endPoint - startpoint) * 0.5f + glm::vec3(0.0f, 1.0f, 0.0f) * curveHeigh;
}

std::array<glm::vec3, 100> CurvedPathGenerator::GetQuadraticBezierPoints(glm::vec3 startpoint,
                                                                         glm::vec3 endPoint,
                                                                         float curveHeigh) {
    std::array<glm::vec3, 100> points{};
    const glm::vec3 c = ControlPoint(startpoint, endPoint, curveHeigh);
    int i = 0;
    // Single-precision accumulation is the contract: ten additions of 0.1f pass 1, so t = 1 is never sampled
    // and the end point is written after the loop.
    for (float t = 0.0f; t <= 1.0f; t += 0.1f) {
        const float u = 1.0f - t;
        points[static_cast<size_t>(i++)] = u * u * startpoint + 2.0f * t * u * c + t * t * endPoint;
    }
    points[static_cast<size_t>(i)] = endPoint;
    return points;
}

}  // namespace game
