/*
 * Turns an object's kind into progress points: the seconds from the default table times a
 * multiplier picked by the current level.
 */
#include "game/Gameplay/detail/ApplicableProgressPointsProvider.h"

namespace game {

float ApplicableProgressPointsProvider::CalculatePointsForApplicable(InfluencerType type) const {
    for (const auto& row : drowselConfigs->ApplicableObjectsSettings.defaultValues) {
        if (row.name == type) return row.seconds * CalculateLevelMultiplier();
    }
    return 0;
}

float ApplicableProgressPointsProvider::CalculateLevelMultiplier() const {
    const int level = levelProvider->CurrentLevelNumber();
    float multiplier = 1;
    // The last row whose fromLevel is reached wins, so row order matters: with (5, 0.8) then (10,
    // 0.5), level 3 keeps 1, level 7 gives 0.8 and level 12 gives 0.5.
    for (const auto& row : drowselConfigs->ApplicableObjectsSettings.overrideValues) {
        if (row.fromLevel <= level) multiplier = row.percentageOfDefault;
    }
    return multiplier;
}

}  // namespace game
