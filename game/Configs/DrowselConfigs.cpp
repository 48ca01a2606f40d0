/*
 * Maps each config property to the remote key it is read from, in a single descriptor table that
 * the config framework gets through the virtual call.
 */
#include "game/Configs/DrowselConfigs.h"

#include "framework/Configs/ConfigClassBuilder.h"

namespace game {

const corvela::ConfigClassDescriptor& DrowselConfigs::ConfigDescriptor() const {
    using C = DrowselConfigs;
    // Built on the first call and shared by every instance; member pointers rather than addresses
    // make that possible, as the table holds no object's data.
    static const auto table =
        corvela::ConfigClassBuilder<C>()
            .Json("ApplicableObjectsSettings", &C::ApplicableObjectsSettings,
                  {.Key = "applicable_objects_settings_config"})
            .Json("CharacterSettingsConfig", &C::CharacterSettingsConfig,
                  {.Key = "character_settings_config"})
            .Json("ObjectsRespawnConfig", &C::ObjectsRespawnConfig, {.Key = "objects_respawn_delay"})
            .Json("LevelScoreProgressConfig", &C::LevelScoreProgressConfig, {.Key = "score_increase"})
            .Json("GameTimerConfig", &C::GameTimerConfig, {.Key = "timer_config"})
            .Json("CharacterTimerConfig", &C::CharacterTimerConfig, {.Key = "character_timer_settings"})
            .Build();
    return table;
}

}  // namespace game
