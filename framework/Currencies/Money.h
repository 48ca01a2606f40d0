#pragma once
// An amount of one currency. Value type; refers to its currency, a process-wide singleton.
#include "framework/Currencies/Amount.h"
#include "framework/Currencies/ICurrencyType.h"
#include "framework/Currencies/IHasAmount.h"

namespace corvela {

/// An amount tagged with its currency. Made by MoneyFactory::Create (or MoneyExt::Of), which checks that
/// the currency is its class's singleton.
class Money final : public IHasAmount {
public:
    Money(const ICurrencyType& type, corvela::Amount amount) : type(&type), amount(amount) {}

    corvela::Amount Amount() const override { return amount; }
    /// The currency; the reference stays valid for the whole process.
    const ICurrencyType& Type() const { return *type; }

    /// Same currency object and equal amounts.
    friend bool operator==(const Money& a, const Money& b) {
        return a.type == b.type && a.amount == b.amount;
    }

private:
    const ICurrencyType* type;
    corvela::Amount amount;
};

/// Anything that can be bought.
class IHasPrice {
public:
    virtual ~IHasPrice() = default;
    virtual Money Price() const = 0;
};

}  // namespace corvela
