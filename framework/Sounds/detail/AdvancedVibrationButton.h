#pragma once
// A button that plays an authored haptic pattern.
#include "AdvancedVibration.h"
#include "TapVibrationButton.h"
#include "engine/di/Inject.h"

namespace corvela {

/// Plays `vibrationSetup` on click.
class AdvancedVibrationButton final : public TapVibrationButton {
public:
    static auto Inject() { return engine::di::Members(&AdvancedVibrationButton::gameSounds); }
    AdvancedVibration vibrationSetup;

protected:
    void Vibrate() override { gameSounds->Haptic(vibrationSetup); }
};

}  // namespace corvela
