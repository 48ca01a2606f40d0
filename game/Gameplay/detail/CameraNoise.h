#pragma once
// Settings asset: how hard and how fast a camera shake plays, and the noise profile it plays.
#include <memory>
#include <string>

#include "engine/resources/ContentFwd.h"

#include "engine/camera/NoiseSettings.h"

namespace game {

/// Loaded from a file under "Settings/CameraNoise/"; a CameraShake names it.
struct CameraNoise {
    /// Peak amplitude gain the shake fades in to (0 … 3).
    float amplitudeGain = 0.0f;
    /// Peak frequency gain the shake fades in to (0 … 5).
    float frequencyGain = 0.0f;
    /// The profile played; null plays nothing. In content, a profile name ("Shake6D", or "None").
    std::shared_ptr<const engine::NoiseSettings> shakeNoise;
};

/// The noise profile called `name` ("Shake6D"; "None" and "" give null); throws std::invalid_argument for
/// an unknown name.
std::shared_ptr<const engine::NoiseSettings> CameraNoiseProfileNamed(const std::string& name);

/// Reads amplitudeGain, frequencyGain and shakeNoise (a profile name); missing keys keep their defaults.
void ReadContent(engine::ContentObject& content, CameraNoise& noise);

}  // namespace game
