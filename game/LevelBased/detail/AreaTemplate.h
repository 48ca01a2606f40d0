#pragma once
// A level area as packaged: an object template whose root carries a PrefabArea component.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

/// A loaded area template; immutable, shared by every level that plays in the area.
class AreaTemplate {
public:
    /// The area template of `document`, or nullptr when its root has no "PrefabArea" component.
    /// `resourcePath` names it in messages.
    static std::shared_ptr<const AreaTemplate> FromJson(
        std::string resourcePath, std::shared_ptr<const nlohmann::ordered_json> document);

    AreaTemplate(std::string resourcePath, std::shared_ptr<const nlohmann::ordered_json> document,
                 std::string areaId);

    /// The root PrefabArea's `areaId` ("Area_" when the template does not set it).
    const std::string& AreaId() const { return areaId; }
    /// Resource path of the template ("Levels/Generated/Area_Office_1").
    const std::string& ResourcePath() const { return resourcePath; }
    /// The template's JSON, as the instantiator reads it.
    const nlohmann::ordered_json& Json() const { return *document; }

private:
    std::string resourcePath;
    std::shared_ptr<const nlohmann::ordered_json> document;
    std::string areaId;
};

}  // namespace game
