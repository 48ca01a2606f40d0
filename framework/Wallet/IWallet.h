#pragma once
// The player's money: one account per currency.
#include <memory>
#include <string>

#include "framework/Currencies/Money.h"
#include "framework/Wallet/WalletTypes.h"

namespace corvela {

class Account;

/// The wallet as the game uses it. Main thread only.
class IWallet {
public:
    virtual ~IWallet() = default;
    /// When the wallet asks for a save; DoNotSave until the game sets it.
    virtual WalletSaveLogic SaveLogic() const = 0;
    virtual void SetSaveLogic(WalletSaveLogic logic) = 0;
    /// The balance of `type`; 0 without an account.
    virtual Amount GetAmountOf(const ICurrencyType& type) const = 0;
    /// The account of `currency`, or null.
    virtual std::shared_ptr<Account> GetAccount(const ICurrencyType& currency) const = 0;
    /// Receives `money` (opening its account on first use).
    virtual void Add(const Money& money, const std::string& info) = 0;
    /// True when the balance covers `money`.
    virtual bool CanSpend(const Money& money) const = 0;
    /// Spends `money` when the balance covers it; false (and nothing changes, no signal) otherwise.
    virtual bool TrySpend(const Money& money, const std::string& info) = 0;
};

}  // namespace corvela
