/*
 * Reads the cache switch from a JSON asset, giving none when the file cannot be opened or parsed.
 */
#include "framework/Configs/CacheSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace corvela {

std::optional<CacheSettings> CacheSettings::Load(const std::filesystem::path& resourcesRoot) {
    const auto path = resourcesRoot / (std::string(ResourcePath) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto asset = nlohmann::json::parse(text.str());
        CacheSettings settings;
        // An absent field leaves the cache off, the default. A field that is not a boolean makes
        // get throw, so the whole asset counts as malformed.
        if (auto field = asset.find("isCacheEnabled"); field != asset.end()) {
            settings.isCacheEnabled = field->get<bool>();
        }
        return settings;
    } catch (const std::exception& error) {
        engine::Log::Error("Settings asset " + path.string() + " is malformed: " + error.what());
        return std::nullopt;
    }
}

}  // namespace corvela
