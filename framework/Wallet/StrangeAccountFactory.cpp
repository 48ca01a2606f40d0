/*
 * Builds accounts from a save or a starting amount, then has the container inject the signal bus,
 * without which Account::Add and Account::Spend throw.
 */
#include "framework/Wallet/StrangeAccountFactory.h"

namespace corvela {

std::shared_ptr<Account> StrangeAccountFactory::Create(const AccountSave& saveModel) {
    auto account = std::make_shared<Account>(saveModel, *container->Resolve<MoneyFactory>());
    container->Inject(*account);
    return account;
}

std::shared_ptr<Account> StrangeAccountFactory::Create(const ICurrencyType& currency, int amount) {
    auto account = std::make_shared<Account>(currency, amount);
    container->Inject(*account);
    return account;
}

}  // namespace corvela
