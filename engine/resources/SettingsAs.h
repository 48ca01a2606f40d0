#pragma once
// A settings asset converted to a type with nlohmann's from_json. Apart from Resources.h so that only the
// files that convert settings parse the JSON library.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"

namespace engine {

/// The settings asset at `path` as T; a missing or malformed asset and conversion errors become
/// ResourceError naming the file.
template <class T>
T LoadSettingsAs(Resources& resources, std::string_view path) {
    const nlohmann::ordered_json settings = resources.LoadSettings(path);
    try {
        return settings.get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw ResourceError(std::string(path), "", e.what());
    }
}

}  // namespace engine
