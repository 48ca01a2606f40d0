/*
 * Reads the version asset from JSON and judges whether its two numbers are usable. Load and
 * FindError are separate steps: Load accepts any pair of numbers, and an empty result from it is
 * what FindError reports as a missing asset.
 */
#include "framework/Saves/detail/SerializationVersion.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "framework/Saves/detail/JsonValues.h"

namespace corvela {

std::optional<SerializationVersion> SerializationVersion::Load(const std::filesystem::path& file) {
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open serialization version asset " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    SerializationVersion asset;
    try {
        const auto json = nlohmann::ordered_json::parse(text.str());
        detail::ForEachMember(json, "SerializationVersion",
                              [&](std::string_view name, const nlohmann::ordered_json& value) {
                                  // Names must match exactly, case included. Other members are
                                  // ignored, and an absent one keeps its default.
                                  if (name == "currentVersion")
                                      asset.currentVersion = detail::ReadInt32(value);
                                  if (name == "minimumVersion")
                                      asset.minimumVersion = detail::ReadInt32(value);
                              });
    } catch (const std::exception& error) {
        throw std::runtime_error("Invalid serialization version asset " + file.string() + ": " +
                                 error.what());
    }
    return asset;
}

std::optional<std::string> SerializationVersion::FindError(const std::optional<SerializationVersion>& asset) {
    if (!asset)
        return "Please, add SerializationVersion asset to Resources/Settings via Create menu (Corvela/Saves/"
               "Serialization Version)";
    // The order decides the message: current 0 with minimum 1 is reported here, while 0 and 0 pass
    // this check and fail the next.
    if (asset->currentVersion < asset->minimumVersion)
        return "Current serialization version is less than minimum";
    if (asset->currentVersion <= 0 || asset->minimumVersion <= 0)
        return "Serialization version is less than or equal to 0. Please make sure version is positive "
               "number";
    return std::nullopt;
}

}  // namespace corvela
