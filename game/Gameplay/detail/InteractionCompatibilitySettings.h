#pragma once
// Settings asset: which object kinds may influence which character states.
#include <vector>

#include <nlohmann/json.hpp>

#include "GameplayEnums.h"

namespace game {

/// One row: a character state and the object kinds that may influence it.
struct InteractionCompatibilityInfo {
    InfluenceableType influenceableType = InfluenceableType::Unknown;
    std::vector<InfluencerType> canInteractWithTypes;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(InteractionCompatibilityInfo, influenceableType,
                                                canInteractWithTypes)

/// Loaded from "Settings/InteractionCompatibilitySettings"; rows are consulted in list order.
struct InteractionCompatibilitySettings {
    std::vector<InteractionCompatibilityInfo> compatibilityInfos;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(InteractionCompatibilitySettings, compatibilityInfos)

}  // namespace game
