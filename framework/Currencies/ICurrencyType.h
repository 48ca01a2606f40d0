#pragma once
// What every currency is: a named singleton object (see CurrencyType).
#include <string>

namespace corvela {

/// A currency. Compared by identity: each currency class has exactly one legitimate object.
class ICurrencyType {
public:
    virtual ~ICurrencyType() = default;
    /// The currency's name, as saves and configs spell it.
    virtual std::string Name() const = 0;
};

/// A currency that names its own class; adds nothing else. (The class template cannot share the plain
/// interface's name in C++.)
template <class T>
class ICurrencyTypeOf : public ICurrencyType {};

}  // namespace corvela
