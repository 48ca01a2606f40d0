#pragma once
// The wallet's views as content types.
namespace engine {
class ComponentRegistry;
}

namespace corvela {

/// Registers CurrencyIndicator ("currencyName", "counter") and PriceIndicator ("text"), both injected.
void RegisterWalletContent(engine::ComponentRegistry& registry);

}  // namespace corvela
