#pragma once
// Haptics where nothing can vibrate (desktop without a controller, headless runs): every request
// becomes one information log line, so a developer can still see when the game asks for feedback.
#include "engine/haptics/IHaptics.h"

namespace engine {

/// Writes one log line per request. Main thread only.
class LogHaptics final : public IHaptics {
public:
    void PlayPreset(HapticPreset preset) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration) override;
    void PlayPattern(const HapticPattern& pattern) override;
    void Stop() override {}
};

}  // namespace engine
