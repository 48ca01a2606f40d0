/*
 * Converts the ad switch to and from JSON, writing one exact member name but accepting any ASCII
 * letter case when reading.
 */
#include "framework/Saves/AdDisableSaveData.h"

#include <nlohmann/json.hpp>

#include "framework/Saves/detail/JsonValues.h"

namespace corvela {

void to_json(nlohmann::ordered_json& json, const AdDisableSaveData& save) {
    json = nlohmann::ordered_json::object();
    json["ShouldDisable"] = save.ShouldDisable;
}

void from_json(const nlohmann::ordered_json& json, AdDisableSaveData& save) {
    detail::ForEachMember(json, "Ads", [&](std::string_view name, const nlohmann::ordered_json& value) {
        // Other members are ignored; without a match the field keeps its earlier value.
        if (detail::EqualsIgnoreCaseAscii(name, "ShouldDisable"))
            save.ShouldDisable = detail::ReadBool(value);
    });
}

}  // namespace corvela
