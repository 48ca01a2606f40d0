#pragma once
// An idle drift of an object's local position and rotation around its base pose.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace corvela {

/// Smooth noise offsets (Perlin, scaled time) added to a base pose; a move made by other code between two
/// frames becomes the new base instead of being undone. Writes in LateUpdate. Main thread only.
class WanderAround final : public engine::Component {
public:
    /// Largest offset of the local position per axis (world units).
    glm::vec3 TranslateAmplitude{0.2f, 0.2f, 0.2f};
    /// Largest offset of the local Euler angles per axis (degrees).
    glm::vec3 RotateAmplitude{7.0f, 5.0f, 7.0f};
    /// Speed of the noise.
    float TimeScale = 0.1f;
    /// Phase of this object's noise; random in [0, 1000) when the component is created.
    float Offset = 0.0f;
    /// Set in content: start wandering when created.
    bool playOnAwake = true;

    void StartWandering();
    void StopWandering();
    bool IsWandering() const { return isWorking; }

    glm::vec3 OriginalPosition() const { return startPosition; }
    glm::vec3 OriginalRotation() const { return startAngles; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Init();
    glm::vec3 Noise(glm::vec3 amplitude) const;

    bool isWorking = false;
    glm::vec3 startPosition{0.0f}, lastPosition{0.0f};
    glm::vec3 startAngles{0.0f}, lastAnlges{0.0f};
    glm::vec3 lastAnlgesRead{0.0f};  // lastAnlges as the transform gives it back (normalized)
};

}  // namespace corvela
