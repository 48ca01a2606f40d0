#pragma once
// The level module's config object: level order, end-of-level delays and the level list.
#include <vector>

#include "detail/LevelSettings.h"
#include "detail/StraightLevelsOrder.h"
#include "framework/Configs/AutoConfigurable.h"
#include "framework/Configs/IPostProcessable.h"
#include "game/Configs/LevelConfig.h"

namespace game {

/// Filled from "levels_order", "levels_settings" and every key beginning with "level_" (joined).
class LevelBasedConfigs final : public corvela::AutoConfigurable, public corvela::IPostProcessable {
public:
    StraightLevelsOrder LevelsOrder;
    game::LevelSettings LevelSettings;
    /// Every level config of every "level_..." key, in the order the keys were first stored.
    std::vector<LevelConfig> LevelConfigs;

    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override;
    /// Nothing to do once filled.
    void PostProcess() override {}
};

}  // namespace game
