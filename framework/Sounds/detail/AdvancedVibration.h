#pragma once
// An authored haptic pattern in the three forms the phone platforms and game controllers play.
#include <string>
#include <vector>
#include "engine/resources/ContentFwd.h"

namespace corvela {

/// An Android vibration waveform: step i lasts pattern[i] milliseconds at amplitudes[i] (0 to 255).
struct WaveFormAsset {
    std::vector<float> pattern;
    std::vector<int> amplitudes;
};

/// A game-controller rumble: step i lasts pattern[i] milliseconds with the two motors at
/// lowFrequency[i] and highFrequency[i] (0 to 1).
struct RumbleWaveFormAsset {
    std::vector<float> pattern;
    std::vector<float> lowFrequency;
    std::vector<float> highFrequency;
};

/// One pattern: the other phone platform's pattern text, the Android waveform and the rumble waveform.
struct AdvancedVibration {
    std::string AHAPFile;
    WaveFormAsset waveFormAsset;
    RumbleWaveFormAsset rumbleWaveFormAsset;
};

/// Reads {"AHAPFile": text, "waveFormAsset": {"pattern", "amplitudes"},
/// "rumbleWaveFormAsset": {"pattern", "lowFrequency", "highFrequency"}}; missing members stay empty.
void ReadContent(engine::ContentObject& content, AdvancedVibration& vibration);

}  // namespace corvela
