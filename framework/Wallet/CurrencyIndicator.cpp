/*
 * Keeps a label in step with one currency's balance. After the game has started, Start resolves
 * the currency, subscribes to transactions and feeds the current balance through OnTransaction,
 * the same path later changes take. Each accepted transaction replaces the running count with a
 * new one towards its balance.
 */
#include "framework/Wallet/CurrencyIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"
#include "framework/Currencies/MoneyFactory.h"
#include "framework/Wallet/Account.h"

namespace corvela {

void CurrencyIndicator::Start() {
    if (counter == nullptr) counter = GetComponent<engine::Text>();
    // The callback may run after this component is gone, so it holds a weak reference and checks
    // it first.
    std::weak_ptr<CurrencyIndicator> self = engine::WeakFrom(*this);
    gameStartedAwaiter->ExecuteAfterGameStarted([self] {
        auto alive = self.lock();
        if (!alive || alive->IsDestroyed()) return;
        if (!MoneyExt::Factory)
            throw std::logic_error("CurrencyIndicator needs the wallet module's money factory");
        // Set before subscribing, because OnTransaction drops whatever does not match `currency`.
        alive->currency = &MoneyExt::Factory->TypeOf(alive->currencyName);
        alive->transactions = alive->signalBus->SubscribeScoped<TransactionCompleted>(
            [raw = alive.get()](const TransactionCompleted& transaction) {
                raw->OnTransaction(transaction);
            });
        const auto* account = alive->wallet->GetAccount(*alive->currency).get();
        alive->OnTransaction(TransactionCompleted{alive->currency,
                                                  alive->wallet->GetAmountOf(*alive->currency),
                                                  account != nullptr ? account->Spent() : Amount(0),
                                                  {}});
    });
}

void CurrencyIndicator::OnDestroy() {
    // Ends the subscription, whose handler holds a raw pointer to this component, before the
    // tweens are killed.
    transactions = {};
    engine::DOKill(GetGameObject());
}

void CurrencyIndicator::OnTransaction(const TransactionCompleted& transaction) {
    if (transaction.Type != currency || IsDestroyed()) return;
    auto& object = GetGameObject();
    // Stops the earlier count, so that two tweens do not write to the label at once.
    engine::DOKill(object);
    const Amount target = transaction.Value;
    std::weak_ptr<engine::Text> label =
        counter != nullptr ? engine::WeakFrom(*counter) : std::weak_ptr<engine::Text>();
    auto show = [label](Amount shown) {
        auto alive = label.lock();
        if (alive && !alive->IsDestroyed()) alive->SetText(shown.ToString());
    };
    auto& tweens = engine::TweenService::Require(object.GetEngine(), "CurrencyIndicator").Manager();
    // The count may start from the value shown before this change; the stored value is the new one at once.
    const double from = value.Value();
    // The tween counts in float, which cannot hold every whole number above 16777216, so
    // OnComplete writes the exact target.
    tweens
        .To<float>([from] { return static_cast<float>(from); },
                   [show](const float& number) { show(Amount(number)); }, static_cast<float>(target.Value()),
                   CountSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(engine::TweenKey(object))
        .OnComplete([show, target] { show(target); });
    // A change that arrives mid-count starts from the previous target: going from 100 to 150 and
    // then to 180, the second count starts at 150.
    value = target;
}

}  // namespace corvela
