#pragma once
// The icon set every game has: the picture shown where an icon is missing.
#include <string>

#include "engine/resources/ContentFwd.h"

namespace corvela {

/// Settings asset "Ui/Icons/DefaultIcons": {"nullIcon": picture name}.
struct DefaultIcons {
    /// Name of the picture drawn for a missing icon.
    std::string nullIcon;
};

void ReadContent(engine::ContentObject& content, DefaultIcons& icons);

}  // namespace corvela
