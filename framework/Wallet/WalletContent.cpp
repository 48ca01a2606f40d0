/*
 * Makes the wallet's two views known twice over: to the registry, with their content fields, and
 * to the process-wide injectors.
 */
#include "framework/Wallet/WalletContent.h"

#include "engine/di/ComponentInjectors.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "framework/Wallet/CurrencyIndicator.h"
#include "framework/Wallet/PriceIndicator.h"

namespace corvela {

void RegisterWalletContent(engine::ComponentRegistry& registry) {
    // The strings are the names content uses: renaming one breaks content that has the old name.
    registry.Register<CurrencyIndicator>("CurrencyIndicator")
        .Field("currencyName", &CurrencyIndicator::currencyName)
        .Field("counter", &CurrencyIndicator::counter);
    engine::di::ComponentInjectors::Register<CurrencyIndicator>();
    registry.Register<PriceIndicator>("PriceIndicator").Field("text", &PriceIndicator::text);
    engine::di::ComponentInjectors::Register<PriceIndicator>();
}

}  // namespace corvela
