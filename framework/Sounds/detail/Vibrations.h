#pragma once
// The vibration service over the engine's haptics facility.
#include <memory>
#include <optional>

#include "StoredSwitch.h"
#include "engine/di/Inject.h"
#include "engine/haptics/IHaptics.h"
#include "engine/platform/Preferences.h"
#include "framework/Sounds/IVibrations.h"

namespace corvela {

/// IVibrations with the switch stored under "local:vibrations". Main thread only.
class Vibrations final : public IVibrations {
public:
    using Interfaces = engine::di::TypeList<IVibrations>;
    static auto Inject() { return engine::di::Members(&Vibrations::haptics, &Vibrations::preferences); }

    bool Enabled() const override;
    void SetEnabled(bool value) override;
    void Impact(HapticType type) override;
    void Impact(float intensity, float sharpness) override;
    void Impact(float intensity, float sharpness, float duration) override;
    void Impact(const AdvancedVibration& vibration) override;
    void ApplySettings(bool enabled) override;

    /// The haptic pattern an authored vibration is played as: the Android waveform as timed levels, the
    /// rumble waveform for controllers, light impact where neither can play.
    static engine::HapticPattern ToPattern(const AdvancedVibration& vibration);

private:
    bool On() const;

    std::shared_ptr<engine::IHaptics> haptics;
    std::shared_ptr<engine::Preferences> preferences;
    std::optional<detail::StoredSwitch> enabled;
};

}  // namespace corvela
