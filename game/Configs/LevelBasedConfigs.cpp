/*
 * Ties the level list, its order and the level settings to their config keys through one
 * descriptor shared by all instances.
 */
#include "game/Configs/LevelBasedConfigs.h"

#include "framework/Configs/ConfigClassBuilder.h"

namespace game {

const corvela::ConfigClassDescriptor& LevelBasedConfigs::ConfigDescriptor() const {
    // The prefix "level_" doesn't match "levels_order" or "levels_settings", whose sixth character
    // is "s".
    static const auto table =
        corvela::ConfigClassBuilder<LevelBasedConfigs>()
            // The levels come first: the order is checked against them.
            .Json("LevelConfigs", &LevelBasedConfigs::LevelConfigs, {.Key = "level_", .IsMultiConfig = true})
            .Json("LevelsOrder", &LevelBasedConfigs::LevelsOrder, {.Key = "levels_order"})
            .Json("LevelSettings", &LevelBasedConfigs::LevelSettings, {.Key = "levels_settings"})
            .Build();
    return table;
}

}  // namespace game
