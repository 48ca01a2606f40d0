#pragma once
// One level id and the pre-built area it plays in (configs "level_...", each an array of these).
#include <string>
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace game {

/// A level as configured.
struct LevelConfig {
    /// The id the level order refers to.
    std::string LevelId;
    /// The pre-built area to load.
    std::string AreaId;
    /// Overwritten each time a level is built from this config; the configured value is not used.
    bool IsTutorial = false;
    /// Seconds a woken character of this level stays awake (before each hit's step); 0 or less: the shared
    /// character timer's. Lets later levels hurry the player.
    float CharacterAwakeTimer = 0;
};

constexpr auto JsonFieldsOf(std::type_identity<LevelConfig>) {
    using corvela::JsonField;
    return std::tuple{JsonField{"LevelId", &LevelConfig::LevelId}, JsonField{"AreaId", &LevelConfig::AreaId},
                      JsonField{"IsTutorial", &LevelConfig::IsTutorial},
                      JsonField{"CharacterAwakeTimer", &LevelConfig::CharacterAwakeTimer}};
}

}  // namespace game
