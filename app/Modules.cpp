#include "app/Modules.h"

#include "framework/Configs/Installer/ConfigsModuleInstaller.h"
#include "framework/Core/CoreInstaller.h"
#include "framework/Input/InputInstaller.h"
#include "framework/Saves/SavesInstaller.h"
#include "framework/Sounds/SoundModule.h"
#include "framework/Ui/UiInstaller.h"
#include "framework/Wallet/WalletInstaller.h"
#include "game/Game.Flow/GameFlowInstaller.h"
#include "game/Gameplay/DrowselInstaller.h"
#include "game/LevelBased/LevelBasedInstaller.h"

namespace app {

const corvela::ModuleRegistry& AutoInstalledModules() {
    static const corvela::ModuleRegistry registry = [] {
        corvela::ModuleRegistry r;
        // Discovery order: the module table's order. Modules join here as they are built.
        r.Register<corvela::CoreInstaller>("Corvela.Core");
        r.Register<corvela::ConfigsModuleInstaller>("Corvela.Configs");
        r.Register<corvela::SavesInstaller>("Corvela.Saves");
        r.Register<corvela::UiInstaller>("Corvela.Ui");
        r.Register<corvela::WalletInstaller>("Corvela.Wallet");
        r.Register<orvane::InputInstaller>("Orvane.Input");
        r.Register<game::GameFlowInstaller>("Game.Flow");
        r.Register<game::LevelBasedInstaller>("Game.LevelBased");
        r.Register<corvela::SoundModule>("Corvela.Sound");
        r.Register<game::DrowselInstaller>("Game.Drowsel");
        return r;
    }();
    return registry;
}

}  // namespace app
