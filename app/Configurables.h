#pragma once
// The config classes of this program, in the order start-up fills them. Header-only so that the config
// fuzzer and the fill benchmark walk the same list without linking the whole game.
#include "framework/Advertising/InterstitialConfig.h"
#include "framework/Configs/ConfigurableRegistry.h"
#include "framework/Wallet/WalletConfig.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Configs/LevelBasedConfigs.h"

namespace app {

/// Adds every config class of the program to `registry`.
inline void RegisterConfigurables(corvela::ConfigurableRegistry& registry) {
    registry.Add<game::LevelBasedConfigs>()
        .Add<game::DrowselConfigs>()
        .Add<corvela::InterstitialConfig>()
        .Add<corvela::WalletConfig>();
}

}  // namespace app
