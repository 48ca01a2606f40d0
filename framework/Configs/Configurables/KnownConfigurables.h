#pragma once
// The program's auto-configurable classes, listed explicitly instead of searched for.
#include <memory>
#include <vector>

#include "framework/Configs/AutoConfigurable.h"

namespace corvela {

/// One new instance of each config class (LevelBasedConfigs, DrowselConfigs, InterstitialConfig,
/// WalletConfig), in that order, with their constructor defaults.
std::vector<std::shared_ptr<AutoConfigurable>> CreateKnownConfigurables();

}  // namespace corvela
