#pragma once
// A short haptic tap described by feel.

#include "engine/haptics/HapticPreset.h"
#include "engine/resources/ContentFwd.h"

namespace corvela {

/// The preset haptic types, numbered 0 (selection) to 9 (none) as content stores them.
using HapticType = engine::HapticPreset;

/// A transient haptic: intensity (strength) and sharpness (crispness), both 0 to 1.
struct Vibration {
    float intensity = 1.0f;
    float sharpness = 0.5f;
};

/// Reads {"intensity", "sharpness"}.
void ReadContent(engine::ContentObject& content, Vibration& vibration);

}  // namespace corvela

namespace engine {
/// Reads a preset haptic type from its number (0 to 9) or its name ("LightImpact", any case), wherever a
/// content field holds one.
void ReadContent(const ContentValue& content, HapticPreset& type);
}  // namespace engine
