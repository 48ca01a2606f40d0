#pragma once
// A level as played: its number, its config and its area template.
#include <memory>
#include <utility>

#include "detail/AreaTemplate.h"
#include "game/Configs/LevelConfig.h"

namespace game {

/// Immutable once built. `Config` is the config object of the level list itself (shared with every level of
/// the same id), so its IsTutorial follows the most recent build of that id.
class Level {
public:
    Level(int levelNumber, std::shared_ptr<LevelConfig> config,
          std::shared_ptr<const AreaTemplate> areaPrefab)
        : levelNumber(levelNumber), config(std::move(config)), areaPrefab(std::move(areaPrefab)) {}

    /// 1-based.
    int LevelNumber() const { return levelNumber; }
    const LevelConfig& Config() const { return *config; }
    /// The area template the level plays in.
    const std::shared_ptr<const AreaTemplate>& AreaPrefab() const { return areaPrefab; }

private:
    int levelNumber;
    std::shared_ptr<LevelConfig> config;
    std::shared_ptr<const AreaTemplate> areaPrefab;
};

}  // namespace game
