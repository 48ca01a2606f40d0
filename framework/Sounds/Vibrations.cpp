/*
 * Plays haptics only while the stored vibration switch is on. ApplySettings must run first, since
 * each Impact overload asks On(), which throws while the switch is not set up.
 */
#include "framework/Sounds/detail/Vibrations.h"

#include <algorithm>
#include <stdexcept>

namespace corvela {

bool Vibrations::On() const {
    if (!enabled) throw std::logic_error("Vibrations: the vibration switch is read before ApplySettings");
    return enabled->Value();
}

bool Vibrations::Enabled() const {
    return On();
}

void Vibrations::SetEnabled(bool value) {
    if (!enabled) throw std::logic_error("Vibrations: the vibration switch is set before ApplySettings");
    enabled->SetValue(value);
}

void Vibrations::ApplySettings(bool defaultValue) {
    // No listener is needed, because the switch is read again at each Impact.
    detail::RestoreSwitch(enabled, *preferences, "vibrations", nullptr, defaultValue);
}

void Vibrations::Impact(HapticType type) {
    if (On()) haptics->PlayPreset(type);
}

void Vibrations::Impact(float intensity, float sharpness) {
    if (On()) haptics->PlayTransient(intensity, sharpness);
}

void Vibrations::Impact(float intensity, float sharpness, float duration) {
    if (On()) haptics->PlayContinuous(intensity, sharpness, duration);
}

void Vibrations::Impact(const AdvancedVibration& vibration) {
    // The conversion runs only when the switch is on.
    if (On()) haptics->PlayPattern(ToPattern(vibration));
}

engine::HapticPattern Vibrations::ToPattern(const AdvancedVibration& vibration) {
    engine::HapticPattern pattern;
    pattern.fallback = engine::HapticPreset::LightImpact;
    const auto& wave = vibration.waveFormAsset;
    float time = 0.0f;
    for (size_t i = 0; i < wave.pattern.size(); ++i) {
        const float seconds = std::max(wave.pattern[i], 0.0f) / 1000.0f;
        // A step without an amplitude counts as a pause; others are clamped to 0 to 255.
        const int amplitude = i < wave.amplitudes.size() ? std::clamp(wave.amplitudes[i], 0, 255) : 0;
        // Silent steps are pauses: they move the time on without a point.
        if (amplitude > 0)
            pattern.points.push_back({time, static_cast<float>(amplitude) / 255.0f, 0.5f, seconds});
        time += seconds;
    }
    const auto& rumble = vibration.rumbleWaveFormAsset;
    // Negative durations become zero instead of being dropped, so the steps keep their index in
    // the motor lists.
    for (float milliseconds : rumble.pattern)
        pattern.rumble.durations.push_back(std::max(milliseconds, 0.0f) / 1000.0f);
    pattern.rumble.low = rumble.lowFrequency;
    pattern.rumble.high = rumble.highFrequency;
    return pattern;
}

}  // namespace corvela
