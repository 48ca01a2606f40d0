#pragma once
// The points of a guided arc: a quadratic Bézier curve sampled into a fixed-size array.
#include <array>

#include <glm/vec3.hpp>

namespace game {

class CurvedPathGenerator {
public:
    /// Exactly 100 points: B(t) for t = 0, 0.1, … accumulated in single precision while t ≤ 1 (ten
    /// samples, the tenth addition overshoots), then `endPoint`, then zero vectors. The control point lies
    /// `curveHeigh` above the midpoint.
    static std::array<glm::vec3, 100> GetQuadraticBezierPoints(glm::vec3 startpoint, glm::vec3 endPoint,
                                                               float curveHeigh);
    /// The control point of that curve.
    static glm::vec3 ControlPoint(glm::vec3 startpoint, glm::vec3 endPoint, float curveHeigh);
};

}  // namespace game
