#pragma once
// The Facebook module ("Corvela.Analytics.Facebook"), on phones: the platform, the SDK's initialization
// with the user id signal, and the app id check.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

class AnalyticsFacebookPlatformInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Analytics.Facebook"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

protected:
    /// Warns "Facebook app id is missing. Facebook will not work properly" without a valid app id.
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace corvela
