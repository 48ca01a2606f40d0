#pragma once
// The gameplay's remote-config holder.
#include "detail/ApplicableObjectsSettingsConfig.h"
#include "detail/CharacterSettingsConfig.h"
#include "detail/CharacterTimerConfig.h"
#include "detail/GameTimerConfig.h"
#include "detail/LevelScoreProgressConfig.h"
#include "detail/ObjectsRespawnConfig.h"
#include "framework/Configs/AutoConfigurable.h"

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
