#pragma once
// What every module offers the application context: how to install it, how it checks itself, its
// start-up step, and the filters and priority that decide whether and when it is installed.
#include <memory>
#include <string>

#include "ModuleVerificationResult.h"
#include "engine/di/Container.h"
#include "framework/Core/ModuleTypes.h"

namespace corvela {

/// A module's self-check.
class IModuleVerifier {
public:
    virtual ~IModuleVerifier() = default;
    virtual ModuleVerificationResult Verify() = 0;
};

/// A module's start-up step, run once by StartModulesCommand.
class IModuleInitializer {
public:
    virtual ~IModuleInitializer() = default;
    /// Fills the initializer's injected members; called just before Prepare(). Default: none.
    virtual void InjectMembers(engine::di::Container& container) { (void)container; }
    virtual void Prepare() = 0;
};

/// An initializer with injected members declared in T::Inject().
template <class T>
class InjectedModuleInitializer : public IModuleInitializer {
public:
    void InjectMembers(engine::di::Container& container) override {
        container.Inject(static_cast<T&>(*this));
    }
};

/// A container installer: its binding step declares bindings in the container it was given.
class IContextInstaller {
public:
    virtual ~IContextInstaller() = default;
    /// Fills the installer's injected members (at least the container it installs into).
    virtual void InjectMembers(engine::di::Container& container) = 0;
    virtual void InstallBindings() = 0;
};

class IModuleInstaller {
public:
    virtual ~IModuleInstaller() = default;
    /// The installer whose binding step installs the module; null is an installation error.
    virtual IContextInstaller* ContextInstaller() = 0;
    /// A new initializer, or null when the module has no start-up step.
    virtual std::shared_ptr<IModuleInitializer> ModuleInitializer() = 0;
    virtual IModuleVerifier* Verifier() = 0;
    virtual corvela::Priority Priority() const = 0;
    virtual BuildType SupportedBuildType() const = 0;
    virtual PlatformType SupportedPlatformType() const = 0;
    /// Used in log messages only.
    virtual std::string Name() const = 0;
};

}  // namespace corvela
