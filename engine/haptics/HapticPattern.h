#pragma once
// A custom haptic pattern: timed points of intensity and sharpness. Intensity is strength, sharpness
// how crisp it feels (0 a dull rumble, 1 a crisp tick); both from 0 to 1.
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

/// A list of points, played from the first; overlapping points add up to the strongest of them.
struct HapticPattern {
    std::vector<HapticPoint> points;
    /// What devices that cannot play custom patterns play instead.
    HapticPreset fallback = HapticPreset::LightImpact;
};

}  // namespace engine
