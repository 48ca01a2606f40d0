#pragma once
// The component on the root of every level area template, naming the area.
#include <string>

#include "engine/core/Component.h"

namespace game {

class PrefabArea final : public engine::Component {
public:
    /// Set in content; "Area_" when the component is created without one.
    std::string areaId = "Area_";

    const std::string& AreaId() const { return areaId; }
};

}  // namespace game
