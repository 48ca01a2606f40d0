#pragma once
// The player's progress: the current level number and level.
#include <memory>

#include "game/LevelBased/Level.h"

namespace game {

class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    /// 1-based; 0 until the saved progress has been applied.
    virtual int CurrentLevelNumber() const = 0;
    /// The current level; null until the saved progress has been applied.
    virtual std::shared_ptr<Level> CurrentLevel() const = 0;
    /// MoveTo(CurrentLevelNumber() + 1).
    virtual void MoveToNext() = 0;
    /// Builds that level, makes it current and schedules a save; on failure nothing changes.
    virtual void MoveTo(int levelNumber) = 0;
    /// Builds that level without changing anything.
    virtual std::shared_ptr<Level> GetLevelByNumber(int levelNumber) = 0;
};

}  // namespace game
