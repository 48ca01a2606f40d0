#pragma once
// The account factory of the wallet module: accounts get their injected members from the container.
#include <memory>

#include "engine/di/Container.h"
#include "engine/di/Inject.h"
#include "framework/Wallet/Account.h"

namespace corvela {

/// Creates accounts and has the container fill them; saved currencies are looked up in the container's
/// MoneyFactory.
class StrangeAccountFactory final : public IAccountFactory {
public:
    using Interfaces = engine::di::TypeList<IAccountFactory>;
    static auto Inject() { return engine::di::Members(&StrangeAccountFactory::container); }

    std::shared_ptr<Account> Create(const AccountSave& saveModel) override;
    std::shared_ptr<Account> Create(const ICurrencyType& currency, int amount) override;

private:
    std::shared_ptr<engine::di::Container> container;
};

}  // namespace corvela
