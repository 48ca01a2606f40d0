#pragma once
// The sound module's settings asset ("Settings/SoundSettings"): default switch values per phone platform,
// the theme, the default tap sound and the haptic played with a tap.

#include "Music.h"
#include "SoundsAvailabilitySettings.h"
#include "Vibration.h"
#include "framework/Sounds/Audio.h"

namespace corvela {

/// Content-authored sound settings, bound once in the container.
struct SoundSettings {
    SoundsAvailabilitySettings iosDefaultSettings;
    SoundsAvailabilitySettings androidDefaultSettings;
    Music music;
    Audio tap;
    HapticType tapVibro = HapticType::LightImpact;

    /// The defaults of the platform the game ships on (the Android build's).
    const SoundsAvailabilitySettings& CurrentPlatformDefaultSettings() const {
        return androidDefaultSettings;
    }
    /// The current platform's default of the music switch.
    bool MusicEnabled() const { return CurrentPlatformDefaultSettings().musicEnabled; }
    /// The current platform's default of the sound switch.
    bool SoundsEnabled() const { return CurrentPlatformDefaultSettings().soundEnabled; }
    /// The current platform's default of the vibration switch.
    bool VibrationsEnabled() const { return CurrentPlatformDefaultSettings().vibrationEnabled; }
};

/// Reads the asset's members (each optional).
void ReadContent(engine::ContentObject& content, SoundSettings& settings);

}  // namespace corvela
