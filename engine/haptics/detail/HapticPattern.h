#pragma once
// A custom haptic pattern: timed points of intensity and sharpness (intensity is strength, sharpness how
// crisp it feels, 0 a dull rumble and 1 a crisp tick; both from 0 to 1), optionally with a step-by-step
// two-motor waveform that rumbling devices play instead, for content authored for game controllers.
#include <vector>

#include "engine/haptics/HapticPreset.h"

namespace engine {

/// One event of a pattern.
struct HapticPoint {
    float time = 0.0f;       ///< seconds from the pattern's start
    float intensity = 1.0f;  ///< 0 to 1
    float sharpness = 0.5f;  ///< 0 to 1
    float duration = 0.0f;   ///< seconds the level is held; 0 makes a short transient tap
};

/// Motor levels step by step: step i lasts durations[i] seconds at low[i] and high[i] (missing levels are 0).
struct HapticRumbleWaveform {
    std::vector<float> durations;  ///< seconds per step
    std::vector<float> low;        ///< low-frequency (heavy) motor, 0 to 1 per step
    std::vector<float> high;       ///< high-frequency (light) motor, 0 to 1 per step
};

/// Points played from the first; where points overlap, the strongest level wins.
struct HapticPattern {
    std::vector<HapticPoint> points;
    /// What devices that cannot play custom patterns play instead.
    HapticPreset fallback = HapticPreset::LightImpact;
    /// When it has steps, rumbling devices play it instead of `points`.
    HapticRumbleWaveform rumble;
};

}  // namespace engine
