/*
 * Moves an object around a base pose by adding smooth noise to its local position and Euler
 * angles. Init derives the base from the current pose, and while isWorking is set LateUpdate
 * writes base plus noise. Before each write it compares the transform with what the last frame
 * left there, and a difference shifts the base.
 */
#include "framework/Utils/WanderAround.h"

#include <random>

#include <glm/gtc/noise.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace corvela {

namespace {
/// Two-dimensional Perlin noise in [0, 1].
float Perlin(float x, float y) {
    return 0.5f + 0.5f * glm::perlin(glm::vec2(x, y));
}
}  // namespace

void WanderAround::Awake() {
    // Phases differ per object so that neighbours do not drift in step.
    static std::mt19937 phases{0x57A9u};
    Offset = std::uniform_real_distribution<float>(0.0f, 1000.0f)(phases);
    Init();
    if (playOnAwake) isWorking = true;
}

void WanderAround::Init() {
    auto& transform = GetTransform();
    // Taking the present noise off keeps the pose from jumping at the start: at x = 3.0 with noise
    // 0.2 the base is 2.8, and 2.8 + 0.2 gives 3.0 again.
    startPosition = transform.LocalPosition() - Noise(TranslateAmplitude);
    startAngles = transform.LocalEulerAngles() - Noise(RotateAmplitude);
    lastPosition = startPosition;
    lastAnlges = startAngles;
    lastAnlgesRead = transform.LocalEulerAngles();
}

void WanderAround::StartWandering() {
    Init();
    isWorking = true;
}

void WanderAround::StopWandering() {
    // The object stays where the last frame put it; a later StartWandering builds a new base from
    // there.
    isWorking = false;
}

void WanderAround::OnDestroy() {
    isWorking = false;
}

glm::vec3 WanderAround::Noise(glm::vec3 m) const {
    const float t =
        static_cast<float>(GetGameObject().GetEngine().GetTime().ScaledTime()) * TimeScale + Offset;
    // 1 - 2 * Perlin maps [0, 1] to [1, -1], so each axis stays within its amplitude. The second
    // coordinates 0, 5 and 10 give the axes separate noise.
    return {m.x * (1.0f - 2.0f * Perlin(t, 0.0f)), m.y * (1.0f - 2.0f * Perlin(t, 5.0f)),
            m.z * (1.0f - 2.0f * Perlin(t, 10.0f))};
}

void WanderAround::LateUpdate() {
    if (!isWorking) return;
    auto& transform = GetTransform();
    const glm::vec3 move = Noise(TranslateAmplitude);
    if (transform.LocalPosition() != lastPosition) startPosition = transform.LocalPosition() - move;
    lastPosition = startPosition + move;
    transform.SetLocalPosition(lastPosition);
    const glm::vec3 turn = Noise(RotateAmplitude);
    // Compared against what was written, not read back: Euler angles do not survive a round trip exactly.
    if (transform.LocalEulerAngles() != lastAnlgesRead) startAngles = transform.LocalEulerAngles() - turn;
    lastAnlges = startAngles + turn;
    transform.SetLocalEulerAngles(lastAnlges);
    lastAnlgesRead = transform.LocalEulerAngles();
}

}  // namespace corvela
