/*
 * Writes each haptic request as one log line and plays nothing. It holds no timeline, so a pattern
 * is reported in full at the moment it is requested.
 */
#include "engine/haptics/detail/LogHaptics.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void LogHaptics::PlayPreset(HapticPreset preset) {
    Log::InfoF("Haptic preset {}", HapticPresetName(preset));
}

void LogHaptics::PlayTransient(float intensity, float sharpness) {
    Log::InfoF("Haptic transient: intensity {:.2f}, sharpness {:.2f}", intensity, sharpness);
}

void LogHaptics::PlayContinuous(float intensity, float sharpness, float duration) {
    Log::InfoF("Haptic continuous: intensity {:.2f}, sharpness {:.2f}, {:.2f} s", intensity, sharpness,
               duration);
}

void LogHaptics::PlayPattern(const HapticPattern& pattern) {
    float end = 0.0f;
    // Points may overlap or come in any order, so the length is the latest end, not a sum: 0.5 s
    // from 0 and 0.1 s from 0.2 give max(0.5, 0.3) = 0.5. An empty pattern gives 0.
    for (const HapticPoint& p : pattern.points) end = std::max(end, p.time + p.duration);
    const std::string_view fallback = HapticPresetName(pattern.fallback);
    if (pattern.rumble.durations.empty()) {
        Log::InfoF("Haptic pattern: {} points over {:.2f} s (fallback {})", pattern.points.size(), end,
                   fallback);
        return;
    }
    float rumble = 0.0f;
    // Waveform steps run one after another, so here the durations do add up.
    for (float d : pattern.rumble.durations) rumble += d;
    Log::InfoF("Haptic pattern: {} points over {:.2f} s, {} rumble steps over {:.2f} s (fallback {})",
               pattern.points.size(), end, pattern.rumble.durations.size(), rumble, fallback);
}

}  // namespace engine
