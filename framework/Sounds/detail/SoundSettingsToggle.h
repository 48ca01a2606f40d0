/*
 * Adapts ISounds to the hooks of SettingsToggle. The state is read from and written to the service
 * on demand, so this class holds no copy of it that could fall out of step.
 */
#pragma once
// The settings toggle of the sound-effects switch.
#include "SettingsToggle.h"
#include "engine/di/Inject.h"
#include "framework/Sounds/ISounds.h"

namespace corvela {

/// Shows and flips ISounds::SoundsEnabled.
class SoundSettingsToggle final : public SettingsToggle {
public:
    static auto Inject() {
        // signalBus is inherited, sounds is its own. The overrides use sounds without a null
        // check, so injection has to come before them.
        return engine::di::Members(&SoundSettingsToggle::signalBus, &SoundSettingsToggle::sounds);
    }

protected:
    bool InitialState() const override { return sounds->SoundsEnabled(); }
    SettingsType Type() const override { return SettingsType::Sound; }
    void UpdateSettingsInternal(bool state) override { sounds->SetSoundsEnabled(state); }

private:
    std::shared_ptr<ISounds> sounds;
};

}  // namespace corvela
