#pragma once
// The preset haptic types a game asks for by feel rather than by numbers. The values are stable: content
// and settings store them as integers 0 to 9 in this order.
#include <string_view>

namespace engine {

/// A ready-made haptic feel.
enum class HapticPreset {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

/// The preset's name as written in code ("LightImpact"); "Unknown" for values outside the enumeration.
std::string_view HapticPresetName(HapticPreset preset);

}  // namespace engine
