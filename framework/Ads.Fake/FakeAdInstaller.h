#pragma once
// The fake ads module ("Corvela.Advertising.FakeAds") of development builds: installed last, it binds
// the fake provider only when no other module bound one.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

class FakeAdInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Advertising.FakeAds"; }
    BuildType SupportedBuildType() const override { return BuildType::Debug; }
    corvela::Priority Priority() const override { return Priority::Low; }
    void InstallBindings() override;
};

}  // namespace corvela
