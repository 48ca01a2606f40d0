#pragma once
// Builds levels from the configured order, the level configs and the area templates under "Levels/Generated".
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "AreaTemplate.h"
#include "ILevelBuilder.h"
#include "ILevelConfigProvider.h"
#include "engine/di/Inject.h"
#include "engine/resources/Resources.h"
#include "game/Configs/LevelBasedConfigs.h"
#include "game/LevelBased/RandomSeed.h"

namespace game {

/// ILevelBuilder over packaged area templates; keeps every template it found for the container's life.
class PrefabLevelBuilder final : public ILevelBuilder {
public:
    /// Resource folder of the area templates.
    static constexpr std::string_view AreasDirectory = "Levels/Generated";

    static auto Inject() {
        return engine::di::Members(&PrefabLevelBuilder::configs, &PrefabLevelBuilder::levelConfigProvider,
                                   &PrefabLevelBuilder::resources,
                                   engine::di::Optional(&PrefabLevelBuilder::seed));
    }

    /// Order entry, config (whose IsTutorial it sets from the entry) and area of a 1-based number.
    std::shared_ptr<Level> BuildLevel(int levelNumber) override;
    /// The area template for an id; throws std::invalid_argument "Area with id <id> wasn't found" (not
    /// cached).
    std::shared_ptr<const AreaTemplate> GetArea(const std::string& areaId);

private:
    // Parses the area of `levelNumber`, and the templates it includes, on a worker while the current level
    // plays, so loading it later finds the documents ready; only a number whose level is known without a
    // random pick.
    void Prefetch(int levelNumber);

    std::shared_ptr<LevelBasedConfigs> configs;
    std::shared_ptr<ILevelConfigProvider> levelConfigProvider;
    std::shared_ptr<engine::Resources> resources;
    std::shared_ptr<RandomSeed> seed;
    std::map<std::string, std::shared_ptr<const AreaTemplate>, std::less<>> cache;
    std::set<std::string, std::less<>> prefetched;
};

}  // namespace game
