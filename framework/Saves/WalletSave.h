#pragma once
// The wallet's saved accounts, written as the component "Wallet".
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "detail/ISaveComponent.h"
#include "framework/Saves/AccountSave.h"

namespace corvela {

/// The wallet as saved: {"accounts": [AccountSave, ...]}.
struct WalletSave final : ISaveComponent {
    WalletSave() = default;
    explicit WalletSave(std::vector<AccountSave> accounts) : Accounts(std::move(accounts)) {}

    /// One entry per currency, in the wallet's order.
    std::vector<AccountSave> Accounts;

    bool operator==(const WalletSave& other) const { return Accounts == other.Accounts; }
};

void to_json(nlohmann::ordered_json& json, const WalletSave& save);
/// A null "accounts" reads as no accounts; a null entry in it is an error.
void from_json(const nlohmann::ordered_json& json, WalletSave& save);

}  // namespace corvela
