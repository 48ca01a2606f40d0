#pragma once
// The core module: declares StartApp and binds the routine host.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

class CoreInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Core"; }
    corvela::Priority Priority() const override { return Priority::Highest; }
    void InstallBindings() override;
};

}  // namespace corvela
