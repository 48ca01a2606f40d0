#pragma once
// Level timer tuning (config "timer_config"; part of the contract, read by no component).
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

struct GameTimerConfig {
    /// Seconds.
    float LevelTime = 0;
    /// Seconds.
    float TimerStartDelay = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<GameTimerConfig>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"LevelTime", &GameTimerConfig::LevelTime},
                      JsonField{"TimerStartDelay", &GameTimerConfig::TimerStartDelay}};
}

}  // namespace game
