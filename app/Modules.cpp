#include "app/Modules.h"

#include "framework/Core/CoreInstaller.h"
#include "framework/Saves/SavesInstaller.h"
#include "framework/Ui/UiInstaller.h"
#include "game/Game.Flow/GameFlowInstaller.h"
#include "game/LevelBased/LevelBasedInstaller.h"

namespace app {

const corvela::ModuleRegistry& AutoInstalledModules() {
    static const corvela::ModuleRegistry registry = [] {
        corvela::ModuleRegistry r;
        // Discovery order: the module table's order. Modules join here as they are built.
        r.Register<corvela::CoreInstaller>("Corvela.Core");
        r.Register<corvela::SavesInstaller>("Corvela.Saves");
        r.Register<corvela::UiInstaller>("Corvela.Ui");
        r.Register<game::GameFlowInstaller>("Game.Flow");
        r.Register<game::LevelBasedInstaller>("Game.LevelBased");
        return r;
    }();
    return registry;
}

}  // namespace app
