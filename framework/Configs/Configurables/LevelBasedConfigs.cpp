/*
 * Maps three level properties to their config keys in one descriptor; "level_" is marked as a
 * multi-config key, the others are plain.
 */
#include "framework/Configs/Configurables/LevelBasedConfigs.h"

#include "framework/Configs/ConfigClassBuilder.h"

namespace game {

const corvela::ConfigClassDescriptor& LevelBasedConfigs::ConfigDescriptor() const {
    // Built once, on the first call, and shared by all instances.
    static const auto table =
        corvela::ConfigClassBuilder<LevelBasedConfigs>()
            .Json("LevelsOrder", &LevelBasedConfigs::LevelsOrder, {.Key = "levels_order"})
            .Json("LevelSettings", &LevelBasedConfigs::LevelSettings, {.Key = "levels_settings"})
            .Json("LevelConfigs", &LevelBasedConfigs::LevelConfigs, {.Key = "level_", .IsMultiConfig = true})
            .Build();
    return table;
}

}  // namespace game
