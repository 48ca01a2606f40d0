#pragma once
// Starting balances of the wallet (config "wallet_defaults").
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>

#include "framework/Configs/JsonField.h"

namespace corvela {

/// Currency name to starting amount; empty by default.
struct WalletDefaults {
    std::map<std::string, std::int32_t> Currencies;
};

constexpr auto JsonFieldsOf(std::type_identity<WalletDefaults>) {
    return std::tuple{JsonField{"Currencies", &WalletDefaults::Currencies}};
}

}  // namespace corvela
