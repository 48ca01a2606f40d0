#include "app/Modules.h"

#include "framework/Configs/Installer/ConfigsModuleInstaller.h"
#include "framework/Core/CoreInstaller.h"
#include "game/Game.Flow/GameFlowInstaller.h"

namespace app {

const corvela::ModuleRegistry& AutoInstalledModules() {
    static const corvela::ModuleRegistry registry = [] {
        corvela::ModuleRegistry r;
        // Discovery order: the module table's order. Modules join here as they are built.
        r.Register<corvela::CoreInstaller>("Corvela.Core");
        r.Register<corvela::ConfigsModuleInstaller>("Corvela.Configs");
        r.Register<game::GameFlowInstaller>("Game.Flow");
        return r;
    }();
    return registry;
}

}  // namespace app
