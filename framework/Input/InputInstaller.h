#pragma once
// The input module ("Orvane.Input"): the pointer provider for gameplay.
#include "framework/Core/ModuleInstaller.h"

namespace orvane {

/// Installs the input provider. Needs engine::InputSystem bound by the application.
class InputInstaller : public corvela::ModuleInstaller {
public:
    std::string Name() const override { return "Orvane.Input"; }
    std::shared_ptr<corvela::IModuleInitializer> ModuleInitializer() override {
        return std::make_shared<corvela::EmptyModuleInitializer>();
    }
    void InstallBindings() override;
};

}  // namespace orvane
