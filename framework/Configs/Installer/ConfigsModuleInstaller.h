#pragma once
// The remote-configuration module ("Corvela.Configs"): chooses the main and backup config sources, binds
// the two fetchers, the config cache with its file, the config applier and filler, the A/B report, and one
// instance of every config class the program registers.
#include <memory>
#include <vector>

#include "engine/resources/Resources.h"
#include "framework/Configs/IConfigServiceProvider.h"
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

/// Installs with priority High. Expects the container to hold the `engine::Resources` of the content
/// folder and, optionally, the `sdk::firebase::RemoteConfigSettings` of the remote service (without them
/// the remote fetch fails at once and the packaged values are used), the device's `engine::Preferences`
/// (without it the last seen app version is kept for one run only) and the `ConfigurableRegistry` of the
/// program's config classes (without it no config object is made). The objects it binds read the
/// persistent data folder and the version text from the running engine when they are created.
class ConfigsModuleInstaller : public ModuleInstaller {
public:
    /// The module's self-check error when the "CacheSettings" asset cannot be loaded.
    static constexpr const char* MissingCacheSettingsError =
        "Please, add CacheSettings asset to Resources/Settings via Create menu "
        "(Corvela/Configs/Cache/Settings)";
    /// The installation error when there is no config source at all.
    static constexpr const char* NoServiceProvidersError =
        "No service providers for Corvela.Configs. There should be at lease Resource service provider.";

    std::string Name() const override { return "Corvela.Configs"; }
    corvela::Priority Priority() const override { return Priority::High; }
    /// An initializer whose preparation does nothing.
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
    /// The config sources in discovery order: `ResourcesConfigs`, then `FirebaseConfigsServiceProvider`.
    virtual std::vector<std::shared_ptr<IConfigServiceProvider>> ServiceProviders(
        const std::shared_ptr<engine::Resources>& resources);

private:
    std::shared_ptr<engine::Resources> ContentFolder() const;
};

}  // namespace corvela
