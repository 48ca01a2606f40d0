#include "game/LevelBased/detail/LevelConfigProvider.h"

#include <stdexcept>
#include <string>

namespace game {

std::shared_ptr<LevelConfig> LevelConfigProvider::GetConfigFor(std::string_view levelId) {
    for (auto& config : levelBasedConfigs->LevelConfigs) {
        // Shares ownership of the config object, so a level keeps its config alive.
        if (config.LevelId == levelId) return std::shared_ptr<LevelConfig>(levelBasedConfigs, &config);
    }
    throw std::invalid_argument("Cannot find config for " + std::string(levelId));
}

}  // namespace game
