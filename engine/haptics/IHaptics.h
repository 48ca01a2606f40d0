#pragma once
// The haptics facility: the four kinds of request a game makes. Implementations decide how a request
// feels on their device (controller rumble) or only report it (log, recorder). Inputs out of range are
// clamped by the device implementations: intensity and sharpness to [0, 1], durations to [0, 60] s.
#include "detail/HapticPattern.h"
#include "engine/haptics/HapticPreset.h"

namespace engine {

/// Haptic feedback requests. A new request replaces whatever is still playing. Main thread only.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    /// A ready-made feel; HapticPreset::None plays nothing.
    virtual void PlayPreset(HapticPreset preset) = 0;
    /// One short tap of `intensity` and `sharpness` (0 to 1).
    virtual void PlayTransient(float intensity, float sharpness) = 0;
    /// A level held for `duration` seconds.
    virtual void PlayContinuous(float intensity, float sharpness, float duration) = 0;
    /// A timed list of taps and held levels.
    virtual void PlayPattern(const HapticPattern& pattern) = 0;
    /// Ends whatever is playing.
    virtual void Stop() = 0;
    /// Advances timed patterns by `seconds` of unscaled time; call once per frame.
    virtual void Update(float seconds) { (void)seconds; }
};

}  // namespace engine
