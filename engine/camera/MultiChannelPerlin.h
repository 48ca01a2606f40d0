#pragma once
// The noise stage of a virtual camera: plays a NoiseSettings profile scaled by an amplitude gain and sped
// up by a frequency gain, both meant to be tweened (a shake fades them in and out).
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/camera/NoiseSettings.h"

namespace engine {

/// Multi-channel Perlin noise on top of a virtual camera's pose.
class MultiChannelPerlin {
public:
    /// `seed` picks where in the noise field each channel starts, so cameras do not shake in step.
    explicit MultiChannelPerlin(std::uint32_t seed = 0);

    /// The profile to play; nullptr plays nothing. Shared, never modified here.
    void SetProfile(std::shared_ptr<const NoiseSettings> profile);
    /// The profile playing, or nullptr.
    const NoiseSettings* Profile() const { return profile.get(); }

    /// Multiplies every amplitude; 0 silences the noise exactly.
    float AmplitudeGain() const { return amplitudeGain; }
    void SetAmplitudeGain(float gain) { amplitudeGain = gain; }
    /// Multiplies the speed at which the noise plays; 0 freezes it.
    float FrequencyGain() const { return frequencyGain; }
    void SetFrequencyGain(float gain) { frequencyGain = gain; }

    /// Advances the noise by `dt` seconds (times the frequency gain) and recomputes the offsets.
    void Advance(float dt);
    /// Camera-local position offset, world units, as of the last Advance.
    glm::vec3 PositionOffset() const { return positionOffset; }
    /// Euler offset (pitch, yaw, roll) in degrees, as of the last Advance.
    glm::vec3 OrientationOffset() const { return orientationOffset; }

private:
    void Evaluate();

    std::shared_ptr<const NoiseSettings> profile;
    std::uint32_t seed;
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    double noiseTime = 0.0;  // double: a camera may shake for hours without losing precision
    glm::vec3 positionOffset{0.0f};
    glm::vec3 orientationOffset{0.0f};
};

}  // namespace engine
