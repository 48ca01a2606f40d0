#pragma once
// Level score tuning (config "score_increase"; part of the contract, read by no component).
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

struct LevelScoreProgressConfig {
    float TargetLevelScore = 0;
    float IncreaseFlat = 0;
    float IncreasePerSecond = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<LevelScoreProgressConfig>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"TargetLevelScore", &LevelScoreProgressConfig::TargetLevelScore},
                      JsonField{"IncreaseFlat", &LevelScoreProgressConfig::IncreaseFlat},
                      JsonField{"IncreasePerSecond", &LevelScoreProgressConfig::IncreasePerSecond}};
}

}  // namespace game
