#pragma once
// A nervous jitter of a model while it is carried.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

/// Each frame while CanMoove: adds `movingCube`'s up axis × cos(time × speed) × magnitude × frame time to
/// the remembered local position and applies it. Main thread only.
class GitterMover final : public engine::Component {
public:
    /// Set in content.
    engine::Transform* movingCube = nullptr;
    float speed = 20.0f;
    float magnitude = 0.3f;
    bool CanMoove = false;

    /// Stops the jitter and puts the cube at local position zero.
    void ResetPosition();

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 position{0.0f};
};

}  // namespace game
