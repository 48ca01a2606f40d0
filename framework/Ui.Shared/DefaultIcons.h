#pragma once
// The icon set every game has: the picture shown where an icon is missing.
#include <string>

#include <nlohmann/json.hpp>

namespace corvela {

/// Settings asset "Ui/Icons/DefaultIcons": {"nullIcon": picture name}.
struct DefaultIcons {
    /// Name of the picture drawn for a missing icon.
    std::string nullIcon;
};

inline void from_json(const nlohmann::ordered_json& json, DefaultIcons& icons) {
    icons.nullIcon = json.value("nullIcon", std::string());
}

}  // namespace corvela
