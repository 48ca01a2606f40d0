#pragma once
// The modules' initializers in module order, gathered once when the modules are installed.
#include <memory>
#include <vector>

#include "IModuleInstaller.h"

namespace corvela {

class ContextInstallersHolder {
public:
    /// Reads every module's ModuleInitializer exactly once; nulls are left out.
    explicit ContextInstallersHolder(const std::vector<IModuleInstaller*>& modules) {
        for (auto* module : modules)
            if (auto initializer = module->ModuleInitializer())
                initializers.push_back(std::move(initializer));
    }
    /// A copy of the list.
    std::vector<std::shared_ptr<IModuleInitializer>> ModuleInitializers() const { return initializers; }

private:
    std::vector<std::shared_ptr<IModuleInitializer>> initializers;
};

}  // namespace corvela
