#pragma once
// The progress keeper: the current level number and level, saved as "LevelSave".
#include <chrono>
#include <limits>
#include <memory>
#include <tuple>

#include "ILevelBuilder.h"
#include "engine/di/Inject.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/SaveableComponent.h"
#include "game/LevelBased/ILevelProvider.h"

namespace game {

/// ILevelProvider whose state is saved. Main thread only.
class LevelProvider final : public ILevelProvider, public corvela::SaveableComponent<corvela::LevelSave> {
public:
    using Interfaces =
        engine::di::TypeList<ILevelProvider, corvela::ISaveable<corvela::LevelSave>, corvela::ISaveable<>>;
    static auto Inject() {
        return std::tuple_cat(SaveableComponent<corvela::LevelSave>::Inject(),
                              engine::di::Members(&LevelProvider::levelBuilder));
    }

    int CurrentLevelNumber() const override { return currentLevelNumber; }
    std::shared_ptr<Level> CurrentLevel() const override { return currentLevel; }
    /// The last level number there is replays itself rather than overflowing.
    void MoveToNext() override {
        MoveTo(currentLevelNumber < std::numeric_limits<int>::max() ? currentLevelNumber + 1
                                                                    : currentLevelNumber);
    }
    void MoveTo(int levelNumber) override;
    std::shared_ptr<Level> GetLevelByNumber(int levelNumber) override {
        return levelBuilder->BuildLevel(levelNumber);
    }

    /// {"Level": CurrentLevelNumber()}.
    std::shared_ptr<corvela::LevelSave> Serialize() const override;
    /// Makes save.Level current without scheduling a save; on a failed build nothing changes.
    void Deserialize(const corvela::LevelSave& save,
                     std::chrono::system_clock::time_point lastSaveTime) override;

protected:
    /// Level 1.
    corvela::LevelSave PrepareInitialSave() override { return corvela::LevelSave(1); }

private:
    std::shared_ptr<ILevelBuilder> levelBuilder;
    int currentLevelNumber = 0;
    std::shared_ptr<Level> currentLevel;
};

}  // namespace game
