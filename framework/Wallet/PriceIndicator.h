#pragma once
// A price label: the price of the IHasPrice on its object, green when the wallet can pay it, red when not.
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "framework/Wallet/IWallet.h"

namespace engine {
class Text;
}

namespace corvela {

class IHasPrice;

/// Shows "<amount>$" every frame.
class PriceIndicator final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&PriceIndicator::wallet); }

    /// Content: the label (the Text on this object when unset).
    engine::Text* text = nullptr;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<IWallet> wallet;
    IHasPrice* priceComponent = nullptr;
};

}  // namespace corvela
