#pragma once
// The gameplay's remote-config holder.
#include "framework/Configs/AutoConfigurable.h"
#include "framework/Configs/Configurables/ApplicableObjectsSettingsConfig.h"
#include "framework/Configs/Configurables/CharacterSettingsConfig.h"
#include "framework/Configs/Configurables/CharacterTimerConfig.h"
#include "framework/Configs/Configurables/GameTimerConfig.h"
#include "framework/Configs/Configurables/LevelScoreProgressConfig.h"
#include "framework/Configs/Configurables/ObjectsRespawnConfig.h"

namespace game {

/// One property per gameplay config key; each value is a JSON object of the property's record type.
class DrowselConfigs final : public corvela::AutoConfigurable {
public:
    ApplicableObjectsSettingsConfig ApplicableObjectsSettings;
    game::CharacterSettingsConfig CharacterSettingsConfig;
    game::ObjectsRespawnConfig ObjectsRespawnConfig;
    game::LevelScoreProgressConfig LevelScoreProgressConfig;
    game::GameTimerConfig GameTimerConfig;
    game::CharacterTimerConfig CharacterTimerConfig;

    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override;
};

}  // namespace game
