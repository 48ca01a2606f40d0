#pragma once
// The debug-log analytics module ("Corvela.Analytics.DebugLog"), in development builds only.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

class DebugLogAnalyticsInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Analytics.DebugLog"; }
    BuildType SupportedBuildType() const override { return BuildType::Debug; }
    void InstallBindings() override;
};

}  // namespace corvela
