#pragma once
// Settings asset: the pickable template of each level type.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameplayEnums.h"

namespace game {

/// One row: a level type and the resource path of its pickable template (whose root carries a Pickable).
struct PickableObjectForLevelType {
    LevelType Type = LevelType::Office;
    std::string Pickable;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PickableObjectForLevelType, Type, Pickable)

/// Loaded from "Settings/PickableObjectsForLevelTypeSettings"; the first row is the fallback template.
struct PickableObjectsForLevelTypeSettings {
    std::vector<PickableObjectForLevelType> PickableObjects;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PickableObjectsForLevelTypeSettings, PickableObjects)

}  // namespace game
