#pragma once
// A button that plays an authored haptic pattern whose setup a debug screen may change at run time.
#include "AdvancedVibration.h"
#include "TapVibrationButton.h"
#include "engine/di/Inject.h"

namespace corvela {

/// Plays the current `vibrationSetup` on click.
class ConfigurableVibrationButton final : public TapVibrationButton {
public:
    static auto Inject() { return engine::di::Members(&ConfigurableVibrationButton::gameSounds); }
    AdvancedVibration vibrationSetup;

protected:
    void Vibrate() override { gameSounds->Haptic(vibrationSetup); }
};

}  // namespace corvela
