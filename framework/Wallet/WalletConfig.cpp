/*
 * Ties the wallet's starting balances to their config entry through a descriptor table.
 */
#include "framework/Wallet/WalletConfig.h"

#include "framework/Configs/ConfigClassBuilder.h"

namespace corvela {

const ConfigClassDescriptor& WalletConfig::ConfigDescriptor() const {
    // Built on the first call and kept, so the returned reference outlives the call.
    static const auto table = ConfigClassBuilder<WalletConfig>()
                                  .Json("Defaults", &WalletConfig::Defaults, {.Key = "wallet_defaults"})
                                  .Build();
    return table;
}

}  // namespace corvela
