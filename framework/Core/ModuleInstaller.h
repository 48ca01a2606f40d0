#pragma once
// Base of every module: it is its own container installer and its own verifier.
#include <vector>

#include "detail/IModuleInstaller.h"

namespace corvela {

class ModuleInstaller : public IModuleInstaller, public IModuleVerifier, public IContextInstaller {
public:
    IContextInstaller* ContextInstaller() final { return this; }
    IModuleVerifier* Verifier() final { return this; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return nullptr; }
    BuildType SupportedBuildType() const override { return BuildType::Any; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Any; }
    corvela::Priority Priority() const override { return Priority::Simple; }

    /// Runs FindModuleErrors() and joins the error lists of the failed results, in order.
    ModuleVerificationResult Verify() final;

    void InjectMembers(engine::di::Container& container) override { Container = &container; }

protected:
    /// The module's checks; default: one NoErrors.
    virtual std::vector<ModuleVerificationResult> FindModuleErrors() {
        return {ModuleVerificationResult::NoErrors()};
    }

    /// The container this module installs into; set before InstallBindings() runs.
    engine::di::Container* Container = nullptr;
};

/// An initializer whose Prepare() does nothing (modules whose start-up step is empty).
class EmptyModuleInitializer final : public IModuleInitializer {
public:
    void Prepare() override {}
};

}  // namespace corvela
