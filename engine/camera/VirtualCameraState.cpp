/*
 * Blends two camera states by a weight, treating position, rotation and lens separately.
 */
#include "engine/camera/detail/VirtualCameraState.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

VirtualCameraState VirtualCameraState::Lerp(const VirtualCameraState& a, const VirtualCameraState& b,
                                            float t) {
    // Returning an input unchanged keeps the ends exact and limits t: 1.2 gives b.
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    VirtualCameraState out;
    out.position = a.position * (1.0f - t) + b.position * t;
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.lens = CameraLens::Lerp(a.lens, b.lens, t);
    return out;
}

}  // namespace engine
