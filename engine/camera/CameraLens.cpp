/*
 * Builds a lens's projection matrix and blends two lenses field by field.
 */
#include "engine/camera/CameraLens.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

glm::mat4 CameraLens::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

CameraLens CameraLens::Lerp(const CameraLens& a, const CameraLens& b, float t) {
    // At t = 1 this form gives exactly y, which x + (y - x) * t can miss through rounding.
    auto mix = [t](float x, float y) { return x * (1.0f - t) + y * t; };
    return {mix(a.fieldOfView, b.fieldOfView), mix(a.nearClip, b.nearClip), mix(a.farClip, b.farClip),
            mix(a.aspect, b.aspect)};
}

}  // namespace engine
