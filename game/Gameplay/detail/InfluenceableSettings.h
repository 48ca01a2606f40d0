#pragma once
// Settings asset: the known character states (registered, requested by no component).
#include <vector>

#include "engine/resources/ContentFwd.h"

#include "GameplayEnums.h"

namespace game {

/// One known character state.
struct InfluenceableInfo {
    InfluenceableType type = InfluenceableType::Unknown;
};
void ReadContent(engine::ContentObject& content, InfluenceableInfo& value);

/// Loaded from "Settings/InfluenceableSettings".
struct InfluenceableSettings {
    std::vector<InfluenceableInfo> influenceableInfos;
};
void ReadContent(engine::ContentObject& content, InfluenceableSettings& value);

}  // namespace game
