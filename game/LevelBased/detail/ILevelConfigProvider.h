#pragma once
// Level configs by id.
#include <memory>
#include <string_view>

#include "game/Configs/LevelConfig.h"

namespace game {

class ILevelConfigProvider {
public:
    virtual ~ILevelConfigProvider() = default;
    /// The first config whose LevelId equals `levelId` exactly; throws std::invalid_argument
    /// "Cannot find config for <id>" when there is none. The config object is the level list's own.
    virtual std::shared_ptr<LevelConfig> GetConfigFor(std::string_view levelId) = 0;
};

}  // namespace game
