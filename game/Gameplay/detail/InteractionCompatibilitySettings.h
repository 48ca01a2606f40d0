#pragma once
// Settings asset: which object kinds may influence which character states.
#include <vector>

#include "engine/resources/ContentFwd.h"

#include "GameplayEnums.h"

namespace game {

/// One row: a character state and the object kinds that may influence it.
struct InteractionCompatibilityInfo {
    InfluenceableType influenceableType = InfluenceableType::Unknown;
    std::vector<InfluencerType> canInteractWithTypes;
};
void ReadContent(engine::ContentObject& content, InteractionCompatibilityInfo& value);

/// Loaded from "Settings/InteractionCompatibilitySettings"; rows are consulted in list order.
struct InteractionCompatibilitySettings {
    std::vector<InteractionCompatibilityInfo> compatibilityInfos;
};
void ReadContent(engine::ContentObject& content, InteractionCompatibilitySettings& value);

}  // namespace game
