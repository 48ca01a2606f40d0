#pragma once
// A button that plays a held haptic.
#include "ContinuousVibration.h"
#include "TapVibrationButton.h"
#include "engine/di/Inject.h"

namespace corvela {

/// Plays `vibrationSetup` (intensity, sharpness, duration) on click.
class ContinuousVibrationButton final : public TapVibrationButton {
public:
    static auto Inject() { return engine::di::Members(&ContinuousVibrationButton::gameSounds); }
    ContinuousVibration vibrationSetup;

protected:
    void Vibrate() override { gameSounds->Haptic(vibrationSetup); }
};

}  // namespace corvela
