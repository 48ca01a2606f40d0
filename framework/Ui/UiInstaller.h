#pragma once
// The window framework's module: binds UiBuilder as a single instance.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

/// Module "Corvela.Ui".
class UiInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Ui"; }
    void InstallBindings() override;
};

}  // namespace corvela
