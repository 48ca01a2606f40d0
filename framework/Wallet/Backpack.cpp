/*
 * Collects amounts per currency in a small list and raises `updated` with the new total after a
 * change. Slot finds or opens the entry that the other methods work on, and Refresh empties the
 * list, passing the contents to the wallet if asked.
 */
#include "framework/Wallet/Backpack.h"

#include <algorithm>

namespace corvela {

Amount& Backpack::Slot(const ICurrencyType& currency) {
    auto found = std::find_if(accounts.begin(), accounts.end(),
                              [&](const auto& entry) { return entry.first == &currency; });
    if (found != accounts.end()) return found->second;
    // A mere query also opens a zero entry here. The reference holds only until the list grows or
    // is cleared.
    return accounts.emplace_back(&currency, Amount(0)).second;
}

Amount Backpack::GetAmountOf(const ICurrencyType& currency) {
    return Slot(currency);
}

void Backpack::Add(const Money& money) {
    Amount& held = Slot(money.Type());
    held = held + money.Amount();
    updated.Raise(Money(money.Type(), held));
}

bool Backpack::TrySpend(const Money& money) {
    Amount& held = Slot(money.Type());
    if (!(held >= money.Amount())) return false;
    held = held - money.Amount();
    updated.Raise(Money(money.Type(), held));
    return true;
}

std::vector<Money> Backpack::GetContent() const {
    std::vector<Money> content;
    content.reserve(accounts.size());
    for (const auto& [currency, amount] : accounts) content.emplace_back(*currency, amount);
    return content;
}

std::vector<Money> Backpack::Refresh(bool applyContents) {
    auto content = GetContent();
    // Cleared before the wallet is called, so handlers that run during the transfer find the
    // backpack already empty.
    accounts.clear();
    if (applyContents) {
        for (const auto& money : content) {
            wallet->Add(money, Info);
            updated.Raise(Money(money.Type(), 0));
        }
    }
    return content;
}

}  // namespace corvela
