#pragma once
// Level configs by id from the level module's config object.
#include <memory>

#include "ILevelConfigProvider.h"
#include "engine/di/Inject.h"
#include "game/Configs/LevelBasedConfigs.h"

namespace game {

class LevelConfigProvider final : public ILevelConfigProvider {
public:
    static auto Inject() { return engine::di::Members(&LevelConfigProvider::levelBasedConfigs); }

    /// The config stays valid while the config object's level list is not replaced.
    std::shared_ptr<LevelConfig> GetConfigFor(std::string_view levelId) override;

private:
    std::shared_ptr<LevelBasedConfigs> levelBasedConfigs;
};

}  // namespace game
