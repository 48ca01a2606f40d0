#pragma once
// Turns an object kind and the current level into a progress value.
#include <memory>

#include "engine/di/Inject.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/LevelBased/ILevelProvider.h"

namespace game {

/// Reads ApplicableObjectsSettings of the configs and the level provider's current level number.
class ApplicableProgressPointsProvider {
public:
    static auto Inject() {
        return engine::di::Members(&ApplicableProgressPointsProvider::drowselConfigs,
                                   &ApplicableProgressPointsProvider::levelProvider);
    }

    /// `seconds` of the first default row of `type`, times CalculateLevelMultiplier(); 0 for a kind
    /// without a row.
    float CalculatePointsForApplicable(InfluencerType type) const;
    /// `percentageOfDefault` of the last override row (in list order) whose `fromLevel` is at most the
    /// current level number; 1 (unchanged) when none applies.
    float CalculateLevelMultiplier() const;

private:
    std::shared_ptr<DrowselConfigs> drowselConfigs;
    std::shared_ptr<ILevelProvider> levelProvider;
};

}  // namespace game
