#pragma once
// The Firebase Analytics module ("Corvela.Analytics.Firebase"), on phones: the platform, the app-open event
// at start-up and the check for the configuration file.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

class FirebaseAnalyticsInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Analytics.Firebase"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

protected:
    /// Warns "Firebase configuration file is missing. Firebase will not work properly" without the
    /// "google-services" resource; never an error.
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace corvela
