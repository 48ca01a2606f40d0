#pragma once
// A button that plays a preset haptic.
#include "engine/di/Inject.h"
#include "framework/Sounds/TapVibrationButton.h"
#include "framework/Sounds/Vibration.h"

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
