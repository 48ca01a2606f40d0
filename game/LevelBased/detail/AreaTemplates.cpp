#include "game/LevelBased/detail/AreaTemplates.h"

#include <string>

namespace game::detail {

std::shared_ptr<const AreaTemplate> LoadAreaTemplate(engine::Resources& resources, const std::string& resourcePath) {
    bool exists = false;
    try {
        exists = resources.Exists(resourcePath);
    } catch (const engine::ResourceError&) {
        // An id from the remote config that would leave the content folder names no area.
        exists = false;
    }
    if (!exists) return nullptr;
    return AreaTemplate::FromJson(resourcePath, resources.LoadJson(resourcePath));
}

std::vector<std::shared_ptr<const AreaTemplate>> LoadAreaTemplates(engine::Resources& resources,
                                                                   std::string_view folder) {
    std::vector<std::shared_ptr<const AreaTemplate>> areas;
    for (const auto& asset : resources.ListTexts(folder)) {
        if (auto area = LoadAreaTemplate(resources, asset.path)) areas.push_back(std::move(area));
    }
    return areas;
}

}  // namespace game::detail
