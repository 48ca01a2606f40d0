#pragma once
// Checks level configs against the packaged level areas.
#include <string>
#include <vector>

#include "game/Configs/LevelConfig.h"

namespace game {

class ILevelsValidator {
public:
    virtual ~ILevelsValidator() = default;
    /// A report (with colour tags) of configs without an area, configs matching several, and unused areas.
    virtual std::string Validate(const std::vector<LevelConfig>& configs) = 0;
};

}  // namespace game
