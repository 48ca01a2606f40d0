#pragma once
// Puts a level number's order entry, config and area together.
#include <memory>

#include "game/LevelBased/Level.h"

namespace game {

class ILevelBuilder {
public:
    virtual ~ILevelBuilder() = default;
    /// A new Level for a 1-based number. Throws when the number, its config or its area cannot be found.
    virtual std::shared_ptr<Level> BuildLevel(int levelNumber) = 0;
};

}  // namespace game
