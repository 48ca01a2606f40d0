#pragma once
// Settings asset: one kind of camera shake (light or heavy), its noise and its timing.
#include <memory>
#include <string_view>

#include "CameraNoise.h"
#include "GameplayEnums.h"
#include "engine/resources/Resources.h"

namespace game {

/// Loaded from a file under "Settings/CameraShake/" (LoadCameraShake); the cameras controller lists them.
struct CameraShake {
    /// Which shake request this answers.
    CameraShakeType type = CameraShakeType::Light;
    /// What the shake plays; null: the shake does nothing but silence the camera.
    std::shared_ptr<const CameraNoise> noise;
    /// Seconds of fading the gains in and back out (half each way).
    float transitionTime = 0.3f;
    /// Seconds after the fade-out during which the camera still refuses a new shake.
    float duration = 0.5f;
};

/// Reads the shake asset at `path`: "type", "transitionTime", "duration", and "noise" as the resource path
/// of a CameraNoise asset, an inline CameraNoise object, or null. Throws engine::ResourceError naming the
/// file when it, or the noise it names, is missing or malformed.
CameraShake LoadCameraShake(engine::Resources& resources, std::string_view path);

}  // namespace game
