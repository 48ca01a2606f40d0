#pragma once
// The wallet module ("Corvela.Wallet"): the wallet, the backpack, the account factory, the money factory
// (also made the process-wide MoneyExt::Factory), the TransactionCompleted signal and the wallet's icon set.
// No currency is registered here: a game registers its own on the bound MoneyFactory.
#include "framework/Core/ModuleInstaller.h"

namespace corvela {

/// Installs the economy. Needs the signal bus, engine::Resources, the save services and WalletConfig.
class WalletInstaller : public ModuleInstaller {
public:
    std::string Name() const override { return "Corvela.Wallet"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override {
        return std::make_shared<EmptyModuleInitializer>();
    }
    void InstallBindings() override;
};

}  // namespace corvela
