#pragma once
// A virtual camera: a candidate pose for the real camera. It sits where it was placed or follows a target
// with an offset, looks where it was turned or at a target, and may carry a noise stage that shakes it.
// A CameraBrain picks the live one with the highest priority and blends the real camera to it.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "detail/VirtualCameraState.h"
#include "engine/camera/CameraLens.h"
#include "engine/camera/MultiChannelPerlin.h"

namespace engine {

/// One virtual camera; register it with a CameraBrain to take part in camera selection.
class VirtualCamera {
public:
    /// Where a target is now, in world space; called on every update while set.
    using TargetSource = std::function<glm::vec3()>;

    explicit VirtualCamera(std::string name = {}, int priority = 10);

    /// For logs and debug tools.
    const std::string& Name() const { return name; }

    /// Higher wins among live cameras; ties go to the one activated last.
    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }

    /// Live cameras take part in selection; a camera is live from creation.
    bool IsActive() const { return active; }
    void SetActive(bool value) { active = value; }

    /// Pose used when nothing is followed / looked at (world space).
    void SetPose(glm::vec3 position, const glm::quat& rotation);
    /// The placed position and rotation (what SetPose set).
    glm::vec3 Position() const { return position; }
    glm::quat Rotation() const { return rotation; }

    CameraLens lens;  ///< this camera's lens; blended by the brain

    /// Follows a moving target: position = target + FollowOffset. Keeps `source` until cleared.
    void SetFollow(TargetSource source);
    /// Follows a fixed point.
    void SetFollow(glm::vec3 point);
    /// Stops following; the camera returns to its placed position.
    void ClearFollow() { follow = nullptr; }
    /// True while a follow target is set.
    bool HasFollow() const { return static_cast<bool>(follow); }
    /// World-space offset from the followed target to the camera.
    glm::vec3 followOffset{0.0f, 2.0f, -5.0f};

    /// Turns to look at a moving target (+ LookAtOffset). Keeps `source` until cleared.
    void SetLookAt(TargetSource source);
    /// Looks at a fixed point.
    void SetLookAt(glm::vec3 point);
    /// Stops looking at a target; the camera returns to its placed rotation.
    void ClearLookAt() { lookAt = nullptr; }
    /// True while a look-at target is set.
    bool HasLookAt() const { return static_cast<bool>(lookAt); }
    /// World-space offset added to the looked-at target.
    glm::vec3 lookAtOffset{0.0f};

    /// The noise stage, or nullptr when this camera has none.
    MultiChannelPerlin* Noise() { return noise ? &*noise : nullptr; }
    const MultiChannelPerlin* Noise() const { return noise ? &*noise : nullptr; }
    /// Adds (or replaces) the noise stage and returns it.
    MultiChannelPerlin& AddNoise(std::uint32_t seed = 0);
    /// Removes the noise stage.
    void RemoveNoise() { noise.reset(); }

    /// Recomputes the state: follow, look-at, then noise advanced by `dt` seconds. The brain calls it for
    /// every live camera once per update.
    void UpdateState(float dt);
    /// The state as of the last UpdateState (initially the placed pose).
    const VirtualCameraState& State() const { return state; }

private:
    std::string name;
    int priority;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    TargetSource follow;
    TargetSource lookAt;
    std::optional<MultiChannelPerlin> noise;
    VirtualCameraState state;
};

}  // namespace engine
