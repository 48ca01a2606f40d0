/*
 * Builds the state that State() returns from the placed pose, the optional targets and the
 * optional noise stage. UpdateState works in a fixed order: the position, then the rotation, which
 * needs that position when looking at a target, then noise on top of both. Noise goes only into
 * the state, never back into the placed pose, so offsets do not pile up from frame to frame.
 */
#include "engine/camera/VirtualCamera.h"

#include <glm/trigonometric.hpp>

#include "engine/camera/CameraMath.h"

namespace engine {

namespace {
// Euler degrees applied Z, then X, then Y, as everywhere in content.
glm::quat EulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
}  // namespace

VirtualCamera::VirtualCamera(std::string name, int priority) : name(std::move(name)), priority(priority) {
    state.lens = lens;
}

void VirtualCamera::SetPose(glm::vec3 p, const glm::quat& r) {
    position = p;
    rotation = glm::normalize(r);
    // Without a target the state takes the pose at once; with one, UpdateState keeps control of
    // it.
    if (!follow) state.position = position;
    if (!lookAt) state.rotation = rotation;
}

void VirtualCamera::SetFollow(TargetSource source) {
    follow = std::move(source);
}

void VirtualCamera::SetFollow(glm::vec3 point) {
    follow = [point] { return point; };
}

void VirtualCamera::SetLookAt(TargetSource source) {
    lookAt = std::move(source);
}

void VirtualCamera::SetLookAt(glm::vec3 point) {
    lookAt = [point] { return point; };
}

MultiChannelPerlin& VirtualCamera::AddNoise(std::uint32_t seed) {
    // A replaced stage loses its profile, gains and time.
    noise.emplace(seed);
    return *noise;
}

void VirtualCamera::UpdateState(float dt) {
    const glm::vec3 p = follow ? follow() + followOffset : position;
    // A look-at target right at the camera has no direction: keep the last rotation rather than snap.
    const glm::quat r =
        lookAt ? LookRotation(lookAt() + lookAtOffset - p, glm::vec3(0, 1, 0), state.rotation) : rotation;
    state.position = p;
    state.rotation = r;
    state.lens = lens;
    if (noise) {
        noise->Advance(dt);
        if (noise->AmplitudeGain() != 0.0f && noise->Profile() != nullptr) {
            // The offset is camera-local, so the unshaken rotation turns it into world space.
            state.position += r * noise->PositionOffset();
            state.rotation = glm::normalize(r * EulerDegrees(noise->OrientationOffset()));
        }
    }
}

}  // namespace engine
