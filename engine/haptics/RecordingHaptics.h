#pragma once
// Haptics for tests: keeps every request exactly as it was made.
#include <vector>

#include "engine/haptics/IHaptics.h"

namespace engine {

/// Records requests in order. Main thread only.
class RecordingHaptics final : public IHaptics {
public:
    enum class Kind { Preset, Transient, Continuous, Pattern, Stop };

    /// One request; fields a kind does not use keep their defaults.
    struct Request {
        Kind kind;
        HapticPreset preset = HapticPreset::None;
        float intensity = 0.0f;
        float sharpness = 0.0f;
        float duration = 0.0f;
        HapticPattern pattern;
    };

    void PlayPreset(HapticPreset preset) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration) override;
    void PlayPattern(const HapticPattern& pattern) override;
    void Stop() override;

    /// Every request so far, in order.
    const std::vector<Request>& Requests() const { return requests; }
    /// Forgets the recorded requests.
    void Clear() { requests.clear(); }

private:
    std::vector<Request> requests;
};

}  // namespace engine
