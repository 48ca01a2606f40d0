#pragma once
// Settings asset: the model template of each object kind (registered, requested by no component).
#include <string>
#include <vector>

#include "engine/resources/ContentFwd.h"

#include "GameplayEnums.h"

namespace game {

/// One row: an object kind and the resource path of its model template.
struct PickableObjectInfo {
    InfluencerType type = InfluencerType::Unknown;
    std::string model3D;
};
void ReadContent(engine::ContentObject& content, PickableObjectInfo& value);

/// Loaded from "Settings/PickableObjectsInfoSettings".
struct PickableObjectsInfoSettings {
    std::vector<PickableObjectInfo> objectInfos;
};
void ReadContent(engine::ContentObject& content, PickableObjectsInfoSettings& value);

}  // namespace game
