#pragma once
// Character start values (config "character_settings_config"; part of the contract, read by no component).
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

struct CharacterSettingsConfig {
    /// Seconds.
    float initialProgressTime = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<CharacterSettingsConfig>) {
    return std::tuple{
        corvela::JsonField{"initialProgressTime", &CharacterSettingsConfig::initialProgressTime}};
}

}  // namespace game
