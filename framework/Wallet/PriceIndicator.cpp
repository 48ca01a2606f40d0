/*
 * Awake finds the label and the price source, and Update then polls both price and wallet each
 * frame, so changes to either show up without a subscription.
 */
#include "framework/Wallet/PriceIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/Currencies/Money.h"

namespace corvela {

namespace {
constexpr glm::vec4 Affordable{0.24f, 0.75f, 0.45f, 1.0f};
constexpr glm::vec4 TooDear{0.87f, 0.27f, 0.25f, 1.0f};
}  // namespace

void PriceIndicator::Awake() {
    if (text == nullptr) text = GetComponent<engine::Text>();
    // The first component that implements IHasPrice wins; one added after Awake is not picked up.
    for (const auto& component : GetGameObject().Components()) {
        if (auto* priced = dynamic_cast<IHasPrice*>(component.get())) {
            priceComponent = priced;
            break;
        }
    }
}

void PriceIndicator::Update() {
    if (priceComponent == nullptr || text == nullptr || !wallet) return;
    const Money price = priceComponent->Price();
    text->SetColour(wallet->CanSpend(price) ? Affordable : TooDear);
    text->SetText(price.Amount().ToString() + "$");
}

}  // namespace corvela
