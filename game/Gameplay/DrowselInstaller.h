#pragma once
// The gameplay module "Game.Drowsel".
#include <memory>
#include <string>

#include "engine/resources/Resources.h"
#include "framework/Core/ModuleInstaller.h"
#include "game/Configs/DrowselConfigs.h"

namespace game {

/// Installs last (priority Low): gameplay services, settings assets, the character signals and the
/// gameplay's two sequences (GameSceneLoaded → SwitchingToHome, CharacterAwakened → LevelWinCheck).
class DrowselInstaller final : public corvela::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Drowsel"; }
    corvela::Priority Priority() const override { return corvela::Priority::Low; }
    std::shared_ptr<corvela::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
};

/// The gameplay configs read from the packaged backup configs (used when no config module binds them).
std::shared_ptr<DrowselConfigs> LoadPackagedDrowselConfigs(engine::Resources& resources);

}  // namespace game
