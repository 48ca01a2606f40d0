#pragma once
#include "engine/resources/ContentFwd.h"
// The switch values a fresh install starts with on one phone platform.

namespace corvela {

/// Initial values of the music, sound and vibration switches.
struct SoundsAvailabilitySettings {
    bool musicEnabled = true;
    bool soundEnabled = true;
    bool vibrationEnabled = true;
};

/// Reads {"musicEnabled", "soundEnabled", "vibrationEnabled"}; missing members keep their defaults.
void ReadContent(engine::ContentObject& content, SoundsAvailabilitySettings& settings);

}  // namespace corvela
