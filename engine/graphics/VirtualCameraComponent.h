#pragma once
// A virtual camera placed in the scene: the camera library's VirtualCamera driven from a GameObject. Its
// placed pose is the object's world pose; it may follow and look at other objects' transforms with
// offsets and carry a noise stage for shakes. It is live while the component is active and enabled; the
// CameraBrainComponent on the main camera picks among the live ones. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/camera/MultiChannelPerlin.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"

namespace engine {

class Transform;

/// The scene side of one virtual camera.
class VirtualCameraComponent final : public Component {
public:
    VirtualCameraComponent();
    ~VirtualCameraComponent() override;

    /// The wrapped camera (priority, lens, noise); shared with the brain, which keeps a weak reference.
    VirtualCamera& Camera() { return *camera; }
    const VirtualCamera& Camera() const { return *camera; }
    std::shared_ptr<VirtualCamera> SharedCamera() const { return camera; }

    /// Higher wins among live cameras; ties go to the one that became live last.
    int Priority() const { return camera->Priority(); }
    void SetPriority(int value) { camera->SetPriority(value); }

    /// The transform followed (position = its world position + followOffset), or nullptr.
    Transform* Follow() const;
    /// Follows `target` (nullptr stops following: the camera goes back to its object's position).
    void SetFollow(Transform* target);
    /// The transform looked at (plus lookAtOffset), or nullptr.
    Transform* LookAt() const;
    /// Looks at `target` (nullptr: the camera goes back to its object's rotation).
    void SetLookAt(Transform* target);
    /// World-space offset from the followed target to the camera.
    glm::vec3 followOffset{0.0f, 2.0f, -5.0f};
    /// World-space offset added to the looked-at target.
    glm::vec3 lookAtOffset{0.0f};

    /// Lens of this camera (the aspect follows the real camera).
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    /// The noise stage, or nullptr when the camera has none.
    MultiChannelPerlin* Noise() { return camera->Noise(); }
    /// Adds (or replaces) a noise stage playing `profile` (null: silent until a profile is set) at the given
    /// gains.
    MultiChannelPerlin& AddNoise(std::shared_ptr<const NoiseSettings> profile, float amplitudeGain = 1.0f,
                                 float frequencyGain = 1.0f, std::uint32_t seed = 0);
    /// Removes the noise stage.
    void RemoveNoise() { camera->RemoveNoise(); }

    /// Copies the object's pose, the targets' positions, the lens and `aspect` into the wrapped camera.
    /// The brain calls it before each update.
    void Sync(float aspect);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<VirtualCamera> camera;
    std::weak_ptr<Transform> follow;
    std::weak_ptr<Transform> lookAt;
};

}  // namespace engine
