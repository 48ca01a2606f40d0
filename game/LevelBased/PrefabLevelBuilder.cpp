#include "game/LevelBased/detail/PrefabLevelBuilder.h"

#include <exception>
#include <stdexcept>

#include "engine/async/ThreadPool.h"
#include "engine/resources/Instantiator.h"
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
    auto level = std::make_shared<Level>(levelNumber, std::move(config), std::move(area));
    Prefetch(levelNumber + 1);
    return level;
}

void PrefabLevelBuilder::Prefetch(int levelNumber) {
    const auto entry = configs->LevelsOrder.PeekLevelOrder(levelNumber);
    if (!entry) return;
    std::string areaId;
    try {
        areaId = levelConfigProvider->GetConfigFor(entry->LevelId())->AreaId;
    } catch (const std::invalid_argument&) {
        return;
    }
    if (areaId.empty() || cache.contains(areaId) || !prefetched.insert(areaId).second) return;
    engine::ThreadPool::Shared().Queue(
        [resources = resources, path = std::string(AreasDirectory) + "/" + areaId] {
            try {
                // The templates it includes too (its characters, props): parsing them is what the
                // level's instantiation would otherwise do first.
                if (auto area = detail::LoadAreaTemplate(*resources, path))
                    engine::Instantiator::PreloadTemplates(*resources, area->Json());
            } catch (const std::exception&) {
                // Only a head start: the level's own load meets the fault again and reports it.
            }
        });
}

std::shared_ptr<const AreaTemplate> PrefabLevelBuilder::GetArea(const std::string& areaId) {
    if (auto it = cache.find(areaId); it != cache.end()) return it->second;
    auto area = detail::LoadAreaTemplate(*resources, std::string(AreasDirectory) + "/" + areaId);
    if (!area) throw std::invalid_argument("Area with id " + areaId + " wasn't found");
    cache.emplace(areaId, area);
    return area;
}

}  // namespace game
