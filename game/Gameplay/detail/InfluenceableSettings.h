#pragma once
// Settings asset: the known character states (registered, requested by no component).
#include <vector>

#include <nlohmann/json.hpp>

#include "GameplayEnums.h"

namespace game {

/// One known character state.
struct InfluenceableInfo {
    InfluenceableType type = InfluenceableType::Unknown;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(InfluenceableInfo, type)

/// Loaded from "Settings/InfluenceableSettings".
struct InfluenceableSettings {
    std::vector<InfluenceableInfo> influenceableInfos;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(InfluenceableSettings, influenceableInfos)

}  // namespace game
