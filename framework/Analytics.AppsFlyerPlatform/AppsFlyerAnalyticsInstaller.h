#pragma once
// The AppsFlyer module ("Corvela.Analytics.AppsFlyer"), on phones: the platform, the SDK's start with the
// attribution callbacks, and the check of its settings.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

class AppsFlyerAnalyticsInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Analytics.AppsFlyer"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

protected:
    /// Warns when the settings or the developer key are missing; never an error.
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace corvela
