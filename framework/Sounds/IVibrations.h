#pragma once
// The vibration service: the persisted vibration switch and the four kinds of haptic request.
#include "detail/AdvancedVibration.h"
#include "detail/Vibration.h"

namespace corvela {

/// Haptic feedback behind the player's vibration switch. Every Impact does nothing while the switch is
/// off. Main thread only.
class IVibrations {
public:
    virtual ~IVibrations() = default;

    /// The persisted vibration switch. Throws std::logic_error before ApplySettings.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    /// A preset haptic.
    virtual void Impact(HapticType type) = 0;
    /// A transient haptic of `intensity` and `sharpness` (0 to 1).
    virtual void Impact(float intensity, float sharpness) = 0;
    /// A continuous haptic held for `duration` seconds.
    virtual void Impact(float intensity, float sharpness, float duration) = 0;
    /// An authored pattern.
    virtual void Impact(const AdvancedVibration& vibration) = 0;

    /// Sets up the persisted switch with this default (used when the preferences have none).
    virtual void ApplySettings(bool enabled) = 0;
};

}  // namespace corvela
