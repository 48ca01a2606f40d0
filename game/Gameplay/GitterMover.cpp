/*
 * Integrates a cosine velocity into a stored local position, so the cube swings along its up axis
 * instead of jumping to absolute offsets.
 */
#include "game/Gameplay/GitterMover.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void GitterMover::Start() {
    if (movingCube) position = movingCube->LocalPosition();
}

void GitterMover::Update() {
    if (!CanMoove || !movingCube) return;
    const auto& time = GetGameObject().GetEngine().GetTime();
    position += movingCube->Up() *
                (std::cos(static_cast<float>(time.ScaledTime()) * speed) * magnitude * time.DeltaTime());
    movingCube->SetLocalPosition(position);
}

void GitterMover::ResetPosition() {
    CanMoove = false;
    // Clears the stored position too, so a later jitter continues from zero and not from the pose
    // Start read.
    position = glm::vec3(0.0f);
    if (movingCube) movingCube->SetLocalPosition(position);
}

}  // namespace game
