#pragma once
// The advertising module ("Corvela.Advertising"): the advertiser, its clock, the ad switch, the ad history,
// capping and the advertiser's signals. The provider (IAdProvider) comes from a provider module.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

/// Its start-up step does nothing: the advertiser starts when the container initializes it.
class AdvertisingInitializer final : public IModuleInitializer {
public:
    void Prepare() override {}
};

/// Needs ISounds, InterstitialConfig, CoroutineProvider, the save services and a provider bound elsewhere;
/// binds the wall clock as ITimeProvider unless one is bound already.
class AdvertisingInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Advertising"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override {
        return std::make_shared<AdvertisingInitializer>();
    }
    void InstallBindings() override;
};

}  // namespace corvela
