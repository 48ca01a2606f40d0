/*
 * Appends each request to a list in call order, with values unclamped so tests see exactly what
 * was asked. Update is not overridden, so passing time leaves no entry.
 */
#include "engine/haptics/RecordingHaptics.h"

namespace engine {

void RecordingHaptics::PlayPreset(HapticPreset preset) {
    requests.push_back({.kind = Kind::Preset, .preset = preset});
}

void RecordingHaptics::PlayTransient(float intensity, float sharpness) {
    requests.push_back({.kind = Kind::Transient, .intensity = intensity, .sharpness = sharpness});
}

void RecordingHaptics::PlayContinuous(float intensity, float sharpness, float duration) {
    requests.push_back(
        {.kind = Kind::Continuous, .intensity = intensity, .sharpness = sharpness, .duration = duration});
}

void RecordingHaptics::PlayPattern(const HapticPattern& pattern) {
    // The pattern is copied, so the caller may change or destroy its own afterwards.
    requests.push_back({.kind = Kind::Pattern, .pattern = pattern});
}

void RecordingHaptics::Stop() {
    requests.push_back({.kind = Kind::Stop});
}

}  // namespace engine
