#pragma once
// Settings asset: the pickable template of each level type.
#include <string>
#include <vector>

#include "engine/resources/ContentFwd.h"

#include "GameplayEnums.h"

namespace game {

/// One row: a level type and the resource path of its pickable template (whose root carries a Pickable).
struct PickableObjectForLevelType {
    LevelType Type = LevelType::Office;
    std::string Pickable;
};
void ReadContent(engine::ContentObject& content, PickableObjectForLevelType& value);

/// Loaded from "Settings/PickableObjectsForLevelTypeSettings"; the first row is the fallback template.
struct PickableObjectsForLevelTypeSettings {
    std::vector<PickableObjectForLevelType> PickableObjects;
};
void ReadContent(engine::ContentObject& content, PickableObjectsForLevelTypeSettings& value);

}  // namespace game
