/*
 * Builds the list of active modules from the registry, then walks that same list to verify and to
 * install, so FindModules has to run before the other two steps. Verification only reports: a
 * module with errors still goes on to installation. Exceptions from an installer are caught module
 * by module, while one thrown during discovery or verification leaves InstallBindings.
 */
#include "framework/Core/AppContext.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/signals/SignalBus.h"
#include "framework/Core/detail/ContextInstallersHolder.h"

namespace corvela {

AppContext::AppContext(engine::di::Container& container, const ModuleRegistry& registry, BuildType buildType,
                       PlatformType platformType)
    : container(container), registry(registry), buildType(buildType), platformType(platformType) {}

void AppContext::InstallBindings() {
    container.Bind<engine::SignalBus>().AsSingle();
    // Commands and initializers receive the container itself; it does not own itself.
    container.BindInstance(std::shared_ptr<engine::di::Container>(&container, [](engine::di::Container*) {}));
    FindModules();
    VerifyModules();
    InstallModules();
}

void AppContext::FindModules() {
    modules.clear();
    for (const auto& entry : registry.Entries()) {
        const auto& lib = entry.library;
        // Matches case-sensitive substrings, so "Game.Flow" passes by the third test; entries of
        // other libraries are skipped before their factory runs.
        if (lib.find("Corvela") == std::string::npos && lib.find("Orvane") == std::string::npos &&
            lib.find("Game.") == std::string::npos)
            continue;
        // A marked type that cannot be created is a programming error: discovery fails as a whole.
        auto module = entry.create();
        if (!module) throw std::logic_error("Marked module type " + entry.typeName + " is not a module");
        // Any (3) & Release (2) is 2, so the module stays; Debug (1) & Release (2) is 0 and drops
        // it.
        if (!HasBit(module->SupportedBuildType(), buildType)) continue;
        if (!HasBit(module->SupportedPlatformType(), platformType)) continue;
        modules.push_back(std::move(module));
    }
    // The sort must be stable to keep registry order among equals: priorities 100, 5, 100 become 5
    // and then the two 100s as registered.
    std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->Priority()) < static_cast<int>(b->Priority());
    });
    std::string names;
    for (const auto& m : modules) {
        if (!names.empty()) names += ", ";
        names += m->Name();
    }
    engine::Log::Info("<color=green>Active modules ordered by priority: " + names + "</color>");
}

void AppContext::VerifyModules() {
    std::vector<std::string> errors;
    for (const auto& m : modules) {
        auto result = m->Verifier()->Verify();
        if (!result.Verified() && result.Errors())
            errors.insert(errors.end(), result.Errors()->begin(), result.Errors()->end());
    }
    if (errors.empty()) return;
    engine::Log::Error("<color=red>Some modules wasn't set up correctly, fix following errors:</color>");
    for (const auto& e : errors) engine::Log::Info("<color=red>" + e + "</color>");
}

void AppContext::InstallModules() {
    // This calls each module's ModuleInitializer before any InjectMembers below, so a
    // ModuleInstaller's Container is still null at that point.
    container.BindInstance(std::make_shared<ContextInstallersHolder>(ActiveModules()));
    for (const auto& m : modules) {
        try {
            auto* installer = m->ContextInstaller();
            if (!installer)
                throw std::runtime_error("Context installer in " + m->Name() + " is null, not installing");
            // Has to precede InstallBindings, because ModuleInstaller stores here the container
            // pointer its bindings go through.
            installer->InjectMembers(container);
            installer->InstallBindings();
        } catch (...) {
            engine::Log::Error(fmt::format("Error installing {0} module. Exception details:\r\n{1}",
                                           m->Name(), engine::Log::Describe(std::current_exception())));
        }
    }
}

// The pointers stay owned by `modules`; another FindModules call destroys their targets.
std::vector<IModuleInstaller*> AppContext::ActiveModules() const {
    std::vector<IModuleInstaller*> out;
    for (const auto& m : modules) out.push_back(m.get());
    return out;
}

}  // namespace corvela
