#include "game/LevelBased/detail/AreaTemplate.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace game {

std::shared_ptr<const AreaTemplate> AreaTemplate::FromJson(
    std::string resourcePath, std::shared_ptr<const nlohmann::ordered_json> document) {
    if (!document || !document->is_object()) return nullptr;
    auto components = document->find("components");
    if (components == document->end() || !components->is_array()) return nullptr;
    for (const auto& component : *components) {
        if (!component.is_object() || component.value("type", "") != "PrefabArea") continue;
        std::string areaId = "Area_";
        if (auto id = component.find("areaId"); id != component.end() && id->is_string())
            areaId = id->get<std::string>();
        return std::make_shared<AreaTemplate>(std::move(resourcePath), std::move(document),
                                              std::move(areaId));
    }
    return nullptr;
}

AreaTemplate::AreaTemplate(std::string resourcePath, std::shared_ptr<const nlohmann::ordered_json> document,
                           std::string areaId)
    : resourcePath(std::move(resourcePath)), document(std::move(document)), areaId(std::move(areaId)) {}

}  // namespace game
