#pragma once
// The analytics module ("Corvela.Analytics"): the router every platform module plugs into.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

class AnalyticsInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Analytics"; }
    corvela::Priority Priority() const override { return Priority::High; }
    void InstallBindings() override;
};

}  // namespace corvela
