/*
 * Turns a parsed area document into an AreaTemplate, taking the area id from the first PrefabArea
 * among the root's components. A null document, a root that is not an object, or a missing
 * components array gives null, as does finding no PrefabArea.
 */
#include "game/LevelBased/detail/AreaTemplate.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/resources/ContentReader.h"

namespace game {

namespace {

// A component's "type" as the instantiator takes it: none when absent, anything but a text fails.
std::string TypeOf(const engine::ContentValue& component) {
    const std::vector<std::string> keys = component.Keys();
    // A component without a type yields an empty string, which cannot equal "PrefabArea", so the
    // scan moves on.
    if (std::find(keys.begin(), keys.end(), "type") == keys.end()) return {};
    return engine::RawJsonAs<std::string>(component.Member("type").Json());
}

}  // namespace

std::shared_ptr<const AreaTemplate> AreaTemplate::FromJson(
    std::string resourcePath, std::shared_ptr<const nlohmann::ordered_json> document) {
    if (!document) return nullptr;
    const engine::ContentValue root(*document, resourcePath);
    if (!root.IsObject()) return nullptr;
    const auto components = root.Find("components");
    if (!components || !components->IsArray()) return nullptr;
    for (std::size_t i = 0; i < components->Size(); ++i) {
        const engine::ContentValue component = (*components)[i];
        if (!component.IsObject() || TypeOf(component) != "PrefabArea") continue;
        std::string areaId = "Area_";
        // A missing or non-text areaId keeps "Area_"; an empty text replaces it.
        if (auto id = component.Find("areaId"); id && id->IsString()) areaId = id->As<std::string>();
        // Moving the pointer shares the parsed JSON instead of copying it, and the template keeps
        // it alive.
        return std::make_shared<AreaTemplate>(std::move(resourcePath), std::move(document),
                                              std::move(areaId));
    }
    return nullptr;
}

AreaTemplate::AreaTemplate(std::string resourcePath, std::shared_ptr<const nlohmann::ordered_json> document,
                           std::string areaId)
    : resourcePath(std::move(resourcePath)), document(std::move(document)), areaId(std::move(areaId)) {}

}  // namespace game
