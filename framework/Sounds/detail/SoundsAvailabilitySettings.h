#pragma once
// The switch values a fresh install starts with on one phone platform.
#include <nlohmann/json_fwd.hpp>

namespace corvela {

/// Initial values of the music, sound and vibration switches.
struct SoundsAvailabilitySettings {
    bool musicEnabled = true;
    bool soundEnabled = true;
    bool vibrationEnabled = true;
};

/// Reads {"musicEnabled", "soundEnabled", "vibrationEnabled"}; missing members keep their defaults.
void from_json(const nlohmann::json& json, SoundsAvailabilitySettings& settings);
void from_json(const nlohmann::ordered_json& json, SoundsAvailabilitySettings& settings);

}  // namespace corvela
