#pragma once
// The gameplay side of one virtual camera: which screen of the level flow it serves, its targets and its
// shakes. It drives the engine's VirtualCameraComponent on the same object (added when missing).
#include <optional>

#include "CameraShake.h"
#include "GameplayEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/graphics/VirtualCameraComponent.h"
#include "engine/tween/Tween.h"

namespace game {

/// A camera is live while its object is active; the main camera's brain blends to the live one. Shakes
/// tween the gains of the engine camera's noise stage (scaled time) and need the engine's TweenService.
/// Main thread only.
class VirtualCamera final : public engine::Component {
public:
    /// Set in content: which screen this camera serves.
    game::CameraType type = game::CameraType::None;
    /// Set in content (or found on this object at Awake): the engine camera this one drives.
    engine::VirtualCameraComponent* cm = nullptr;

    /// The engine camera (found on this object when content set none), or null.
    engine::VirtualCameraComponent* Camera() const { return EngineCamera(); }
    /// Which screen this camera serves.
    game::CameraType CameraType() const { return type; }
    /// Whether this camera's object is active (its own flag, not its parents').
    bool IsActive() const;
    /// True from the start of a shake until transitionTime + duration seconds later.
    bool IsShaking() const { return isShaking; }
    /// Where the camera is looking from now, world space: its followed position while it follows.
    glm::vec3 ViewPosition() const;

    /// Activates or deactivates the camera's object; a change also ends any shake and zeroes the gains.
    void SetActive(bool isActive);
    /// Follows and looks at `target` (null clears both).
    void LookAt(engine::Transform* target);
    /// Clears the follow and look-at targets: the camera returns to its object's pose.
    void ResetLook();
    /// Starts `shake` (replacing a running one); none, or one without noise, stops shaking and zeroes the
    /// gains. Without a noise stage on the engine camera, or on an inactive camera, nothing shakes.
    void SetShake(const CameraShake* shake);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Shake(CameraShake shake);
    void KillGainTweens();
    engine::VirtualCameraComponent* EngineCamera() const;
    engine::MultiChannelPerlin* Noise() const;
    engine::Tween TweenGain(bool amplitude, float end, float seconds);

    bool isShaking = false;
    std::optional<engine::RoutineHandle> noiseRoutine;
    engine::Tween amplitudeTween;
    engine::Tween frequencyTween;
};

}  // namespace game
