#include "game/LevelBased/detail/PrefabLevelBuilder.h"

#include <stdexcept>

#include "game/LevelBased/detail/AreaTemplates.h"

namespace game {

std::shared_ptr<Level> PrefabLevelBuilder::BuildLevel(int levelNumber) {
    auto& order = configs->LevelsOrder;
    // Applying configs replaces the order object; a new one takes the run's seed before its first pick.
    if (seed && !order.IsRandomSeeded()) order.SeedRandom(seed->Value);
    auto entry = order.GetLevelOrder(levelNumber);
    auto config = levelConfigProvider->GetConfigFor(entry->LevelId());
    auto area = GetArea(config->AreaId);
    config->IsTutorial = entry->IsTutorial();
    return std::make_shared<Level>(levelNumber, std::move(config), std::move(area));
}

std::shared_ptr<const AreaTemplate> PrefabLevelBuilder::GetArea(const std::string& areaId) {
    if (auto it = cache.find(areaId); it != cache.end()) return it->second;
    auto area = detail::LoadAreaTemplate(*resources, std::string(AreasDirectory) + "/" + areaId);
    if (!area) throw std::invalid_argument("Area with id " + areaId + " wasn't found");
    cache.emplace(areaId, area);
    return area;
}

}  // namespace game
