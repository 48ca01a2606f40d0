#pragma once
// One wallet account as saved inside the "Wallet" component.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace corvela {

/// A currency's balance and total spent: {"currency": string, "amount": double, "spent": double}.
struct AccountSave {
    /// The currency's name; an account without one is written without "currency".
    std::optional<std::string> Type;
    /// The balance.
    double Amount = 0.0;
    /// The total spent so far.
    double Spent = 0.0;

    bool operator==(const AccountSave& other) const = default;
};

void to_json(nlohmann::ordered_json& json, const AccountSave& save);
void from_json(const nlohmann::ordered_json& json, AccountSave& save);

}  // namespace corvela
