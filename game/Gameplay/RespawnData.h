#pragma once
// Where a respawnable object started.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

/// The pose to return to: world position and rotation, local scale.
struct RespawnData {
    engine::GameObject* gameObject = nullptr;
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 initialScale{1.0f};
};

}  // namespace game
