#pragma once
// The sound module ("Corvela.Sound"): vibrations, sounds, the "Sounds" view, the sound settings asset
// and the SettingsChanged signal. Its start-up step is empty; the game's GameSounds sets the switches up.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

/// Installs the sound and haptics services. Needs engine::AudioSystem, engine::IHaptics,
/// engine::Preferences and engine::Instantiator bound by the application.
class SoundModule : public ModuleInstaller {
public:
    /// Resource path of the view's template.
    static constexpr const char* ViewTemplate = "Sounds";

    std::string Name() const override { return "Corvela.Sound"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override {
        return std::make_shared<EmptyModuleInitializer>();
    }
    void InstallBindings() override;
};

}  // namespace corvela
