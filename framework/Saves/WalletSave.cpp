/*
 * Converts the wallet and its accounts to and from JSON. The library finds these functions by
 * argument type, so writing or reading a wallet runs the account versions for each entry.
 */
#include "framework/Saves/WalletSave.h"

#include <nlohmann/json.hpp>

#include "framework/Saves/detail/JsonValues.h"

namespace corvela {

using nlohmann::ordered_json;

void to_json(ordered_json& json, const AccountSave& save) {
    json = ordered_json::object();
    // An account without a currency is written without the member, never as null.
    if (save.Type) json["currency"] = *save.Type;
    json["amount"] = save.Amount;
    json["spent"] = save.Spent;
}

void from_json(const ordered_json& json, AccountSave& save) {
    // Names match in any ASCII case and unknown ones are skipped. An absent member leaves the
    // field as it was, and only the currency accepts null here.
    detail::ForEachMember(json, "AccountSave", [&](std::string_view name, const ordered_json& value) {
        if (detail::EqualsIgnoreCaseAscii(name, "currency")) {
            if (value.is_null())
                save.Type.reset();
            else
                save.Type = detail::ReadString(value);
        } else if (detail::EqualsIgnoreCaseAscii(name, "amount")) {
            save.Amount = detail::ReadDouble(value);
        } else if (detail::EqualsIgnoreCaseAscii(name, "spent")) {
            save.Spent = detail::ReadDouble(value);
        }
    });
}

void to_json(ordered_json& json, const WalletSave& save) {
    json = ordered_json::object();
    // The reference points into json, whose members ordered_json keeps in a vector; adding another
    // member while it is in use could leave it dangling.
    auto& accounts = json["accounts"] = ordered_json::array();
    for (const auto& account : save.Accounts) accounts.push_back(account);
}

void from_json(const ordered_json& json, WalletSave& save) {
    detail::ForEachMember(json, "Wallet", [&](std::string_view name, const ordered_json& value) {
        if (!detail::EqualsIgnoreCaseAscii(name, "accounts")) return;
        // Cleared first, so reading replaces earlier accounts. If entry 2 is null, the error
        // leaves entries 0 and 1 in save.
        save.Accounts.clear();
        if (value.is_null()) return;
        if (!value.is_array()) throw std::runtime_error("expected an array, got " + detail::KindOf(value));
        for (size_t i = 0; i < value.size(); ++i) {
            // A null entry would reach the wallet as an account without any data; refuse the save instead.
            if (!value[i].is_object())
                throw std::runtime_error("entry " + std::to_string(i) + ": expected an object, got " +
                                         detail::KindOf(value[i]));
            save.Accounts.push_back(value[i].get<AccountSave>());
        }
    });
}

}  // namespace corvela
