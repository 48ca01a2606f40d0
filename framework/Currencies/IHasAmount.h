#pragma once
// Anything that carries an amount of money.
#include "framework/Currencies/Amount.h"

namespace corvela {

/// Carries an amount.
class IHasAmount {
public:
    virtual ~IHasAmount() = default;
    virtual corvela::Amount Amount() const = 0;
};

}  // namespace corvela
