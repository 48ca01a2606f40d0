/*
 * Adapts IVibrations to the hooks of SettingsToggle. The state is read from and written to the
 * service on demand, so nothing is cached here.
 */
#pragma once
// The settings toggle of the vibration switch.
#include "SettingsToggle.h"
#include "engine/di/Inject.h"
#include "framework/Sounds/IVibrations.h"

namespace corvela {

/// Shows and flips IVibrations::Enabled.
class VibroSettingsToggle final : public SettingsToggle {
public:
    static auto Inject() {
        // signalBus is inherited, vibrations is its own. The overrides use vibrations without a
        // null check, so injection has to come before them.
        return engine::di::Members(&VibroSettingsToggle::signalBus, &VibroSettingsToggle::vibrations);
    }

protected:
    bool InitialState() const override { return vibrations->Enabled(); }
    SettingsType Type() const override { return SettingsType::Vibration; }
    void UpdateSettingsInternal(bool state) override { vibrations->SetEnabled(state); }

private:
    std::shared_ptr<IVibrations> vibrations;
};

}  // namespace corvela
