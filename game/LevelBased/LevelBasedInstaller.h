#pragma once
// The level module ("Game.LevelBased"): level progress, areas, state, time counters and the level flow table.
#include <functional>
#include <memory>
#include <string>

#include "engine/resources/Resources.h"
#include "framework/Core/ModuleInstaller.h"
#include "game/Configs/LevelBasedConfigs.h"

namespace engine::di {
class Container;
}  // namespace engine::di

namespace game {

/// Binds the level flow's signal → commands table; bound by whoever composes the game, since the table
/// names commands of modules above this one. The installer calls it once the level signals are declared.
struct LevelFlowTable {
    std::function<void(engine::di::Container&)> bind;
};

class LevelBasedInstaller : public corvela::ModuleInstaller {
public:
    std::string Name() const override { return "Game.LevelBased"; }
    std::shared_ptr<corvela::IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
};

/// The level configs of the packaged backup: "Configs/levels_order", "Configs/levels_settings" and every
/// "Configs/level_..." array joined in resource-path order. Throws when one of them cannot be read.
std::shared_ptr<LevelBasedConfigs> LoadPackagedLevelBasedConfigs(engine::Resources& resources);

}  // namespace game
