#pragma once
// Settings asset: the model template of each object kind (registered, requested by no component).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameplayEnums.h"

namespace game {

/// One row: an object kind and the resource path of its model template.
struct PickableObjectInfo {
    InfluencerType type = InfluencerType::Unknown;
    std::string model3D;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PickableObjectInfo, type, model3D)

/// Loaded from "Settings/PickableObjectsInfoSettings".
struct PickableObjectsInfoSettings {
    std::vector<PickableObjectInfo> objectInfos;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PickableObjectsInfoSettings, objectInfos)

}  // namespace game
