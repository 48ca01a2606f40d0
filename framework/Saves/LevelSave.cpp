/*
 * Checks level progress and turns it into JSON and back. Reading does no range check: a document
 * without a level yields the default 0, which is refused later, when CheckValues asks for at least
 * 1.
 */
#include "framework/Saves/LevelSave.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "framework/Saves/detail/JsonValues.h"

namespace corvela {

void LevelSave::CheckValues() const {
    if (Level < 1) throw std::invalid_argument("LevelSave: level " + std::to_string(Level) + " is below 1");
}

void to_json(nlohmann::ordered_json& json, const LevelSave& save) {
    json = nlohmann::ordered_json::object();
    json["Level"] = save.Level;
}

void from_json(const nlohmann::ordered_json& json, LevelSave& save) {
    detail::ForEachMember(json, "LevelSave", [&](std::string_view name, const nlohmann::ordered_json& value) {
        if (detail::EqualsIgnoreCaseAscii(name, "Level")) save.Level = detail::ReadInt32(value);
    });
}

}  // namespace corvela
