#pragma once
// The mediation module of phone builds ("Corvela.Advertising.ApplovinMax"): the MAX provider over the SDK
// (the stand-in of sdk/ApplovinMax on this machine). Its check logs a missing or incomplete settings asset
// but never stops start-up.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

/// Needs engine::Resources and CoroutineProvider; uses a bound sdk::applovin::AdNetworkSettings when there
/// is one, else the packaged "AdNetworkSimulation".
class ApplovinMaxAdsInstaller final : public ModuleInstaller {
public:
    /// Text resource the simulated network reads when nothing else is bound.
    static constexpr const char* NetworkSettingsResource = "AdNetworkSimulation";

    std::string Name() const override { return "Corvela.Advertising.ApplovinMax"; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Mobile; }
    void InstallBindings() override;

protected:
    std::vector<ModuleVerificationResult> FindModuleErrors() override;
};

}  // namespace corvela
