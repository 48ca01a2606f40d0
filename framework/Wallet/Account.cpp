/*
 * Keeps one currency's balance and spent total. Add and Spend first check the currency, then
 * change the numbers, and last fire TransactionCompleted through Announce, so listeners receive
 * the totals after the change.
 */
#include "framework/Wallet/Account.h"

#include <stdexcept>

#include <fmt/format.h>

namespace corvela {

Account::Account(const ICurrencyType& currency, int amount) : currency(&currency), amount(amount) {}

Account::Account(const AccountSave& save, const MoneyFactory& factory)
    : currency(&factory.TypeOf(save.Type.value_or(std::string()))), amount(save.Amount), spent(save.Spent) {}

void Account::CheckCurrency(const Money& money) const {
    // Currencies are compared by address, so two type objects with equal names still count as
    // different.
    if (&money.Type() != currency)
        throw std::runtime_error(
            fmt::format("Can not operate with currency of type {0}. Account currency type: {1}",
                        money.Type().Name(), currency->Name()));
}

void Account::Announce(TransactionType type, corvela::Amount change, const std::string& info) {
    if (!signalBus)
        throw std::logic_error("Account has no signal bus: create accounts through an IAccountFactory");
    signalBus->Fire(TransactionCompleted{currency, amount, spent, Transaction{info, type, change}});
}

void Account::Add(const Money& money, const std::string& info) {
    CheckCurrency(money);
    amount = amount + money.Amount();
    Announce(TransactionType::Received, money.Amount(), info);
}

void Account::Spend(const Money& money, const std::string& info) {
    CheckCurrency(money);
    amount = amount - money.Amount();
    spent = spent + money.Amount();
    // The change is signed: spending 30 from a balance of 100 announces balance 70, a spent total
    // 30 higher and a change of -30.
    Announce(TransactionType::Spend, 0 - money.Amount(), info);
}

AccountSave Account::ToSave() const {
    return AccountSave{currency->Name(), amount.Value(), spent.Value()};
}

}  // namespace corvela
