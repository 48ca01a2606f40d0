/*
 * Answers whether an influencer and an influenceable go together by scanning the same settings
 * rows from either side. In both directions the first matching row decides, and no match means no.
 */
#include "game/Gameplay/detail/InteractionCompatibilityChecker.h"

#include <algorithm>

namespace game {

namespace {
bool Lists(const InteractionCompatibilityInfo& row, InfluencerType influencer) {
    return std::find(row.canInteractWithTypes.begin(), row.canInteractWithTypes.end(), influencer) !=
           row.canInteractWithTypes.end();
}
}  // namespace

bool InteractionCompatibilityChecker::CanInteractWithInfluenceable(InfluencerType influencer,
                                                                   InfluenceableType influenceable) const {
    for (const auto& row : settings->compatibilityInfos) {
        if (row.influenceableType == influenceable) return Lists(row, influencer);
    }
    return false;
}

bool InteractionCompatibilityChecker::CanInteractWithInfluencer(InfluencerType influencer,
                                                                InfluenceableType influenceable) const {
    for (const auto& row : settings->compatibilityInfos) {
        // If rows A and B both list the influencer, only A's influenceable type gets true here,
        // whatever B says.
        if (Lists(row, influencer)) return row.influenceableType == influenceable;
    }
    return false;
}

}  // namespace game
