#pragma once
// One currency's balance and total spent. Every change is announced as TransactionCompleted. Created
// through an IAccountFactory, which fills its signal bus. Main thread only.
#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Currencies/MoneyFactory.h"
#include "framework/Saves/AccountSave.h"
#include "framework/Wallet/WalletTypes.h"

namespace corvela {

/// An account of one currency.
class Account {
public:
    static auto Inject() { return engine::di::Members(&Account::signalBus); }

    /// A new account holding `amount`, nothing spent.
    Account(const ICurrencyType& currency, int amount);
    /// The account `save` describes, its currency looked up by name (CurrencyNotFoundError when unknown).
    Account(const AccountSave& save, const MoneyFactory& factory);

    const ICurrencyType& Currency() const { return *currency; }
    /// The balance.
    corvela::Amount Amount() const { return amount; }
    /// The total spent so far.
    corvela::Amount Spent() const { return spent; }

    /// True when `value` is at most the balance.
    bool CanSpent(corvela::Amount value) const { return value <= amount; }
    /// Adds `money` to the balance. Throws std::runtime_error when it is of another currency.
    void Add(const Money& money, const std::string& info);
    /// Takes `money` from the balance and adds it to the total spent; does not check the balance (callers
    /// do). Throws std::runtime_error when it is of another currency.
    void Spend(const Money& money, const std::string& info);
    AccountSave ToSave() const;

private:
    void CheckCurrency(const Money& money) const;
    void Announce(TransactionType type, corvela::Amount change, const std::string& info);

    std::shared_ptr<engine::SignalBus> signalBus;
    const ICurrencyType* currency;
    corvela::Amount amount;
    corvela::Amount spent;
};

/// Makes accounts.
class IAccountFactory {
public:
    virtual ~IAccountFactory() = default;
    virtual std::shared_ptr<Account> Create(const AccountSave& saveModel) = 0;
    virtual std::shared_ptr<Account> Create(const ICurrencyType& currency, int amount) = 0;
};

}  // namespace corvela
