#pragma once
// The one installer the start scene's container runs: installs the signal bus, finds the registered
// modules that apply to the running build and platform, orders them by priority, lets each check itself
// and installs them one after another. A failing module is reported and skipped.
#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "framework/Core/IModuleInstaller.h"
#include "framework/Core/ModuleRegistry.h"

namespace corvela {

class AppContext {
public:
    AppContext(engine::di::Container& container, const ModuleRegistry& registry, BuildType buildType,
               PlatformType platformType);

    /// Signal bus, find, verify, install — in this order. Call once.
    void InstallBindings();

    /// The container the modules install into (the debug panel's pages read their services from it).
    engine::di::Container& GetContainer() const { return container; }

    /// The active modules in installation order (after InstallBindings).
    std::vector<IModuleInstaller*> ActiveModules() const;

    // The steps, exposed for tests.
    void FindModules();
    void VerifyModules();
    void InstallModules();

private:
    engine::di::Container& container;
    const ModuleRegistry& registry;
    BuildType buildType;
    PlatformType platformType;
    std::vector<std::unique_ptr<IModuleInstaller>> modules;
};

}  // namespace corvela
