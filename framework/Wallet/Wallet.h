#pragma once
// The wallet: accounts per currency, saved as the component "Wallet". The first run opens the accounts
// the "wallet_defaults" config names.
#include <chrono>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/di/Inject.h"
#include "framework/Saves/SaveableComponent.h"
#include "framework/Saves/WalletSave.h"
#include "framework/Wallet/Account.h"
#include "framework/Wallet/IWallet.h"
#include "framework/Wallet/WalletConfig.h"

namespace corvela {

/// IWallet whose accounts are saved. Main thread only.
class Wallet final : public IWallet, public SaveableComponent<WalletSave> {
public:
    using Interfaces = engine::di::TypeList<IWallet, ISaveable<WalletSave>, ISaveable<>>;
    static auto Inject() {
        return std::tuple_cat(
            SaveableComponent<WalletSave>::Inject(),
            engine::di::Members(&Wallet::accountFactory, &Wallet::config, &Wallet::moneyFactory));
    }

    WalletSaveLogic SaveLogic() const override { return saveLogic; }
    void SetSaveLogic(WalletSaveLogic logic) override { saveLogic = logic; }
    Amount GetAmountOf(const ICurrencyType& type) const override;
    std::shared_ptr<Account> GetAccount(const ICurrencyType& currency) const override;
    void Add(const Money& money, const std::string& info) override;
    bool CanSpend(const Money& money) const override;
    bool TrySpend(const Money& money, const std::string& info) override;

    /// One saved account per account, in the order they were opened.
    std::shared_ptr<WalletSave> Serialize() const override;
    /// Replaces every account with the saved ones. A save naming an unknown currency throws
    /// CurrencyNotFoundError and leaves the accounts as they were.
    void Deserialize(const WalletSave& save, std::chrono::system_clock::time_point lastSaveTime) override;

protected:
    /// The accounts of the "wallet_defaults" config with their starting amounts.
    WalletSave PrepareInitialSave() override;

private:
    std::shared_ptr<Account> GetOrCreate(const ICurrencyType& currency);
    void ApplySaveRule(TransactionType type);

    std::shared_ptr<IAccountFactory> accountFactory;
    std::shared_ptr<WalletConfig> config;
    std::shared_ptr<MoneyFactory> moneyFactory;
    // Kept in the order opened, so saves list them alike every time.
    std::vector<std::pair<const ICurrencyType*, std::shared_ptr<Account>>> accounts;
    WalletSaveLogic saveLogic = WalletSaveLogic::DoNotSave;
};

}  // namespace corvela
