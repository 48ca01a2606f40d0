#pragma once
// How long a woken character stays awake (config "character_timer_settings").
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

struct CharacterTimerConfig {
    /// Seconds a woken character stays awake.
    float CharacterAwakeTimer = 0;
    /// Seconds added to that countdown by each hit.
    float TimerStepIncrease = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<CharacterTimerConfig>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"CharacterAwakeTimer", &CharacterTimerConfig::CharacterAwakeTimer},
                      JsonField{"TimerStepIncrease", &CharacterTimerConfig::TimerStepIncrease}};
}

}  // namespace game
