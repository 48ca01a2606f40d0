#pragma once
// A button that plays a preset haptic.
#include "TapVibrationButton.h"
#include "Vibration.h"
#include "engine/di/Inject.h"

namespace corvela {

/// Plays `vibrationType` on click.
class PresetVibrationButton final : public TapVibrationButton {
public:
    static auto Inject() { return engine::di::Members(&PresetVibrationButton::gameSounds); }
    HapticType vibrationType = HapticType::LightImpact;

protected:
    void Vibrate() override { gameSounds->Haptic(vibrationType); }
};

}  // namespace corvela
