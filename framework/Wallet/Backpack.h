#pragma once
// Money collected for a while (during a level, say) before it goes into the wallet, or is dropped. Kept in
// memory only. Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/Inject.h"
#include "framework/Currencies/Money.h"
#include "framework/Wallet/IWallet.h"

namespace corvela {

/// A temporary purse.
class IBackpack {
public:
    virtual ~IBackpack() = default;
    /// Calls `handler` with the new total of a currency after each change.
    virtual engine::Subscription OnUpdate(std::function<void(const Money&)> handler) = 0;
    virtual void Add(const Money& money) = 0;
    /// The amount held of `currency` (0 when none).
    virtual Amount GetAmountOf(const ICurrencyType& currency) = 0;
    virtual bool HasAmountOf(const Money& money) = 0;
    /// Takes `money` out when enough is held; false otherwise.
    virtual bool TrySpend(const Money& money) = 0;
    /// One Money per currency held.
    virtual std::vector<Money> GetContent() const = 0;
    /// Empties the backpack and returns what it held; with `applyContents` that goes into the wallet (note
    /// "Backpack") and each currency's update reports 0.
    virtual std::vector<Money> Refresh(bool applyContents) = 0;
};

/// The backpack over the injected wallet.
class Backpack final : public IBackpack {
public:
    using Interfaces = engine::di::TypeList<IBackpack>;
    static auto Inject() { return engine::di::Members(&Backpack::wallet); }

    /// The note of the wallet transactions Refresh(true) makes.
    static constexpr const char* Info = "Backpack";

    engine::Subscription OnUpdate(std::function<void(const Money&)> handler) override {
        return updated.Subscribe(std::move(handler));
    }
    void Add(const Money& money) override;
    Amount GetAmountOf(const ICurrencyType& currency) override;
    bool HasAmountOf(const Money& money) override { return GetAmountOf(money.Type()) >= money.Amount(); }
    bool TrySpend(const Money& money) override;
    std::vector<Money> GetContent() const override;
    std::vector<Money> Refresh(bool applyContents) override;

private:
    Amount& Slot(const ICurrencyType& currency);

    std::shared_ptr<IWallet> wallet;
    std::vector<std::pair<const ICurrencyType*, Amount>> accounts;
    engine::Event<const Money&> updated;
};

}  // namespace corvela
