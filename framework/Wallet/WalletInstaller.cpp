/*
 * Binds the wallet's services as singles, then sets up what they share: the money factory, the
 * transaction signal and the icons.
 */
#include "framework/Wallet/WalletInstaller.h"

#include <memory>

#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "framework/Currencies/MoneyFactory.h"
#include "framework/Ui.Shared/Icons.h"
#include "framework/Wallet/Backpack.h"
#include "framework/Wallet/StrangeAccountFactory.h"
#include "framework/Wallet/Wallet.h"
#include "framework/Wallet/WalletIcons.h"
#include "framework/Wallet/WalletTypes.h"

namespace corvela {

void WalletInstaller::InstallBindings() {
    auto& c = *Container;
    c.BindInterfacesTo<Wallet>().AsSingle();
    c.BindInterfacesTo<Backpack>().AsSingle();
    c.BindInterfacesTo<StrangeAccountFactory>().AsSingle();
    // One instance serves both the container and the static, so currencies registered on either
    // are seen through both.
    auto factory = std::make_shared<MoneyFactory>();
    c.BindInstance(factory);
    MoneyExt::Factory = factory;
    // Resolved during installation, so the bus must be bound before this runs.
    c.Resolve<engine::SignalBus>()->DeclareSignal<TransactionCompleted>();
    Icons::Register<WalletIcons>(*c.Resolve<engine::Resources>());
}

}  // namespace corvela
