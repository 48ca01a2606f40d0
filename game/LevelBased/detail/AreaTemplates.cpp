#include "game/LevelBased/detail/AreaTemplates.h"

#include <string>

namespace game::detail {

std::shared_ptr<const AreaTemplate> LoadAreaTemplate(engine::Resources& resources,
                                                     const std::string& resourcePath) {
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
        std::shared_ptr<const AreaTemplate> area;
        try {
            area = LoadAreaTemplate(resources, asset.path);
        } catch (const engine::ResourceError&) {
            // Notes and broken files next to the areas are not areas; a level that needs one reports it.
            continue;
        }
        if (area) areas.push_back(std::move(area));
    }
    return areas;
}

}  // namespace game::detail
