#pragma once
// The base of every currency class: `class Gold final : public CurrencyType<Gold>`, whose one object is
// CurrencyType<Gold>::Instance().
#include "framework/Currencies/ICurrencyType.h"

namespace corvela {

/// A currency class T with its singleton. T needs a parameterless constructor (it may be private if T
/// befriends CurrencyType<T>).
template <class T>
class CurrencyType : public ICurrencyTypeOf<T> {
public:
    /// The one object of T, created on first use; lives for the whole process.
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    CurrencyType() = default;
};

/// The currency of money whose currency is not known.
class UnknownCurrency final : public CurrencyType<UnknownCurrency> {
public:
    /// "Unknown".
    std::string Name() const override { return "Unknown"; }
};

}  // namespace corvela
