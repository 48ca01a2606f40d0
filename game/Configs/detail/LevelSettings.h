#pragma once
// End-of-level delays of the level flow (config "levels_settings").
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

/// Delays in seconds.
struct LevelSettings {
    /// Read by no part of the game; kept for the config contract.
    float LevelEndDelay = 0;
    /// Wait after a failed level before its window.
    float LevelFailDelay = 0;
    /// Wait after a completed level before its window.
    float LevelCompleteDelay = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<LevelSettings>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"LevelEndDelay", &LevelSettings::LevelEndDelay},
                      JsonField{"LevelFailDelay", &LevelSettings::LevelFailDelay},
                      JsonField{"LevelCompleteDelay", &LevelSettings::LevelCompleteDelay}};
}

}  // namespace game
