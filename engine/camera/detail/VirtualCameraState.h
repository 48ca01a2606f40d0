#pragma once
// What a camera shows at one moment: where it is, where it looks, and through which lens.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraLens.h"

namespace engine {

/// Pose and lens of a (virtual) camera; the real camera copies the brain's blended state.
struct VirtualCameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< looks along rotation * +Z
    CameraLens lens;

    /// Blend: positions and lenses linearly, rotations along the shortest arc. Exact at t = 0 and t = 1.
    static VirtualCameraState Lerp(const VirtualCameraState& a, const VirtualCameraState& b, float t);

    bool operator==(const VirtualCameraState&) const = default;
};

}  // namespace engine
