#include "framework/Configs/Configurables/KnownConfigurables.h"

#include "framework/Configs/Configurables/DrowselConfigs.h"
#include "framework/Configs/Configurables/InterstitialConfig.h"
#include "framework/Configs/Configurables/LevelBasedConfigs.h"
#include "framework/Configs/Configurables/WalletConfig.h"

namespace corvela {

std::vector<std::shared_ptr<AutoConfigurable>> CreateKnownConfigurables() {
    return {std::make_shared<game::LevelBasedConfigs>(), std::make_shared<game::DrowselConfigs>(),
            std::make_shared<InterstitialConfig>(), std::make_shared<WalletConfig>()};
}

}  // namespace corvela
