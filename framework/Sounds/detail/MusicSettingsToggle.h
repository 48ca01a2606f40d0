#pragma once
// The settings toggle of the music switch.
#include "SettingsToggle.h"
#include "engine/di/Inject.h"
#include "framework/Sounds/ISounds.h"

namespace corvela {

/// Shows and flips ISounds::MusicEnabled.
class MusicSettingsToggle final : public SettingsToggle {
public:
    static auto Inject() {
        return engine::di::Members(&MusicSettingsToggle::signalBus, &MusicSettingsToggle::sounds);
    }

protected:
    bool InitialState() const override { return sounds->MusicEnabled(); }
    SettingsType Type() const override { return SettingsType::Music; }
    void UpdateSettingsInternal(bool state) override { sounds->SetMusicEnabled(state); }

private:
    std::shared_ptr<ISounds> sounds;
};

}  // namespace corvela
