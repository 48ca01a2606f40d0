#pragma once
// The registry of currencies: currency class and name → the class's singleton, and the maker of Money.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/Currencies/CurrencyType.h"
#include "framework/Currencies/Money.h"

namespace corvela {

/// A currency name or class that is not registered.
class CurrencyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// Maps currencies to their singletons; starts empty. Main thread only.
class MoneyFactory {
public:
    /// Registers CurrencyType<T>::Instance() under its class and its Name().
    template <class T>
    void Register() {
        Register(static_cast<const ICurrencyType&>(CurrencyType<T>::Instance()));
    }
    /// Registers `currency` (which must outlive the factory) under its class and its Name(). Throws
    /// std::invalid_argument when the class or the name is already taken by another object.
    void Register(const ICurrencyType& currency);

    /// The currency registered under `typeName`; throws CurrencyNotFoundError listing the registered names.
    const ICurrencyType& TypeOf(const std::string& typeName) const;
    /// Money of `currency`, which must be its class's registered singleton: a CurrencyNotFoundError for an
    /// unregistered class, std::runtime_error for another object of a registered class.
    Money Create(const ICurrencyType& currency, Amount amount) const;

private:
    std::unordered_map<std::type_index, const ICurrencyType*> currencies;
    std::unordered_map<std::string, const ICurrencyType*> currenciesByName;
    // Names in registration order, for the not-found message.
    std::vector<std::string> names;
};

/// The process-wide money factory, set by the wallet module when it installs.
class MoneyExt {
public:
    /// The factory in use (null until a wallet module installs). Main thread only.
    static inline std::shared_ptr<MoneyFactory> Factory;

    /// Factory->Create(currency, amount); throws std::logic_error when no factory is set.
    static Money Of(Amount amount, const ICurrencyType& currency);
};

}  // namespace corvela
