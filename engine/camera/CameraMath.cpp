/*
 * Builds camera matrices and rotations and converts between pixels and world space. Both
 * conversions take the view and projection separately and share the same pixel mapping, so they
 * undo each other for points in front of the camera.
 */
#include "engine/camera/CameraMath.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

glm::mat4 ViewMatrix(glm::vec3 position, const glm::quat& rotation) {
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    // The mirror is applied after the inverse: a point 5 units ahead has z = 5 in camera space and
    // -5 here, as the projection expects.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up, const glm::quat& fallback) {
    const float length = glm::length(direction);
    // Written negated so that a NaN length also returns the fallback.
    if (!(length > 1e-6f)) return fallback;
    const glm::vec3 forward = direction / length;
    // Looking straight along `up` leaves the roll undefined; any perpendicular up will do.
    glm::vec3 u = glm::normalize(up);
    // Within about 0.8 degrees of `up`. World Z replaces it unless the view itself runs near Z,
    // then X does.
    if (std::abs(glm::dot(forward, u)) > 0.9999f)
        u = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::quatLookAtLH(forward, u));
}

Ray ScreenPointToRay(glm::vec2 screen, const Viewport& viewport, const glm::mat4& view,
                     const glm::mat4& projection) {
    if (!(viewport.width > 0.0f) || !(viewport.height > 0.0f))
        throw std::invalid_argument("ScreenPointToRay: the viewport must have a positive width and height");
    // Maps the viewport to -1..1: 270 pixels into a width of 1080 gives -0.5.
    const glm::vec2 ndc{(screen.x - viewport.x) / viewport.width * 2.0f - 1.0f,
                        (screen.y - viewport.y) / viewport.height * 2.0f - 1.0f};
    const glm::mat4 inverse = glm::inverse(projection * view);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves w different from 1; without this division the points would not
    // be in world units.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 WorldToScreenPoint(glm::vec3 world, const Viewport& viewport, const glm::mat4& view,
                             const glm::mat4& projection) {
    const glm::vec4 eye = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * eye;
    // Keeps a point in the camera's own plane from dividing by zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc{clip.x / w, clip.y / w};
    return {viewport.x + (ndc.x + 1.0f) * 0.5f * viewport.width,
            viewport.y + (ndc.y + 1.0f) * 0.5f * viewport.height, -eye.z};
}

}  // namespace engine
