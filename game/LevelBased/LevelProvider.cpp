#include "game/LevelBased/detail/LevelProvider.h"

namespace game {

void LevelProvider::MoveTo(int levelNumber) {
    // Built first, so that a failure leaves the current level as it was.
    auto level = levelBuilder->BuildLevel(levelNumber);
    currentLevel = std::move(level);
    currentLevelNumber = levelNumber;
    ScheduleSave();
}

std::shared_ptr<corvela::LevelSave> LevelProvider::Serialize() const {
    return std::make_shared<corvela::LevelSave>(currentLevelNumber);
}

void LevelProvider::Deserialize(const corvela::LevelSave& save, std::chrono::system_clock::time_point) {
    auto level = levelBuilder->BuildLevel(save.Level);
    currentLevel = std::move(level);
    currentLevelNumber = save.Level;
}

}  // namespace game
