/*
 * Holds one account per currency and routes money to it. Add and TrySpend get the account through
 * GetOrCreate, let it change and announce the balance, then ask ApplySaveRule whether to schedule
 * a save. Serialize and Deserialize convert the account list to and from its saved form.
 */
#include "framework/Wallet/Wallet.h"

#include <algorithm>

namespace corvela {

std::shared_ptr<Account> Wallet::GetAccount(const ICurrencyType& currency) const {
    // Matches by the address of the currency object, not by its name.
    auto found = std::find_if(accounts.begin(), accounts.end(),
                              [&](const auto& entry) { return entry.first == &currency; });
    return found == accounts.end() ? nullptr : found->second;
}

Amount Wallet::GetAmountOf(const ICurrencyType& type) const {
    auto account = GetAccount(type);
    return account ? account->Amount() : Amount(0);
}

std::shared_ptr<Account> Wallet::GetOrCreate(const ICurrencyType& currency) {
    if (auto account = GetAccount(currency)) return account;
    auto account = accountFactory->Create(currency, 0);
    accounts.emplace_back(&currency, account);
    return account;
}

void Wallet::Add(const Money& money, const std::string& info) {
    GetOrCreate(money.Type())->Add(money, info);
    ApplySaveRule(TransactionType::Received);
}

bool Wallet::CanSpend(const Money& money) const {
    return GetAmountOf(money.Type()) >= money.Amount();
}

bool Wallet::TrySpend(const Money& money, const std::string& info) {
    auto account = GetOrCreate(money.Type());
    // Account::Spend does not check the balance, so the check must come first. Spending all of it
    // is allowed: 100 from 100 leaves 0.
    if (!account->CanSpent(money.Amount())) return false;
    account->Spend(money, info);
    ApplySaveRule(TransactionType::Spend);
    return true;
}

void Wallet::ApplySaveRule(TransactionType type) {
    // Under SaveOnlyAfterSpent, receiving 50 schedules nothing, while a successful spend does.
    if (saveLogic == WalletSaveLogic::AlwaysSave ||
        (saveLogic == WalletSaveLogic::SaveOnlyAfterSpent && type == TransactionType::Spend))
        ScheduleSave();
}

WalletSave Wallet::PrepareInitialSave() {
    WalletSave save;
    // Without a config the first save has no accounts, and each is opened at 0 on first use.
    if (config)
        for (const auto& [name, amount] : config->Defaults.Currencies)
            save.Accounts.push_back(AccountSave{name, static_cast<double>(amount), 0.0});
    return save;
}

std::shared_ptr<WalletSave> Wallet::Serialize() const {
    auto save = std::make_shared<WalletSave>();
    for (const auto& [currency, account] : accounts) save->Accounts.push_back(account->ToSave());
    return save;
}

void Wallet::Deserialize(const WalletSave& save, std::chrono::system_clock::time_point) {
    // Loaded into a separate list first, so an exception from an unknown currency leaves the
    // present accounts as they were.
    decltype(accounts) loaded;
    for (const auto& saved : save.Accounts) {
        auto account = accountFactory->Create(saved);
        loaded.emplace_back(&moneyFactory->TypeOf(saved.Type.value_or(std::string())), std::move(account));
    }
    accounts = std::move(loaded);
}

}  // namespace corvela
