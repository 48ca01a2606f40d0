#pragma once
// The program's auto-configurable classes, listed explicitly instead of searched for.
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/Configs/AutoConfigurable.h"
#include "framework/Configs/Configurables/DrowselConfigs.h"
#include "framework/Configs/Configurables/InterstitialConfig.h"
#include "framework/Configs/Configurables/LevelBasedConfigs.h"
#include "framework/Configs/Configurables/WalletConfig.h"

namespace corvela {

/// Calls `visit(std::type_identity<C>{})` once for each config class C: LevelBasedConfigs, DrowselConfigs,
/// InterstitialConfig, WalletConfig, in that order. The one list of them.
template <class Visitor>
void ForEachKnownConfigurable(Visitor&& visit) {
    visit(std::type_identity<game::LevelBasedConfigs>{});
    visit(std::type_identity<game::DrowselConfigs>{});
    visit(std::type_identity<InterstitialConfig>{});
    visit(std::type_identity<WalletConfig>{});
}

/// One new instance of each config class, in the order above, with their constructor defaults.
std::vector<std::shared_ptr<AutoConfigurable>> CreateKnownConfigurables();

}  // namespace corvela
