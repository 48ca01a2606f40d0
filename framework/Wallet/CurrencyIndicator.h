#pragma once
// A label showing the wallet's balance of one currency, counting briefly to each new balance. Main
// thread only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Core/IGameStartedAwaiter.h"
#include "framework/Currencies/Amount.h"
#include "framework/Currencies/ICurrencyType.h"
#include "framework/Wallet/IWallet.h"
#include "framework/Wallet/WalletTypes.h"

namespace engine {
class Text;
}

namespace corvela {

/// A balance label; its currency is looked up by name in MoneyExt::Factory once the game has started.
class CurrencyIndicator final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(&CurrencyIndicator::signalBus, &CurrencyIndicator::wallet,
                                   &CurrencyIndicator::gameStartedAwaiter);
    }

    /// Seconds of the count to a new balance.
    static constexpr float CountSeconds = 0.2f;

    /// Content: the currency's name.
    std::string currencyName;
    /// Content: the label (the Text on this object when unset).
    engine::Text* counter = nullptr;

    /// The balance shown (or being counted to).
    Amount Shown() const { return value; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTransaction(const TransactionCompleted& transaction);

    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<IWallet> wallet;
    std::shared_ptr<IGameStartedAwaiter> gameStartedAwaiter;
    engine::Subscription transactions;
    Amount value;
    const ICurrencyType* currency = nullptr;
};

}  // namespace corvela
