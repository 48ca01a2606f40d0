/*
 * Registers currencies and makes money from them, keeping two maps that point at the same objects:
 * one keyed by the object's runtime class, one by its name. Register fills both, TypeOf reads the
 * name map, and Create reads the class map to check that the caller holds the registered object.
 * MoneyExt::Of forwards to the shared factory.
 */
#include "framework/Currencies/MoneyFactory.h"

#include "engine/base/TypeName.h"

namespace corvela {

void MoneyFactory::Register(const ICurrencyType& currency) {
    const std::type_index type(typeid(currency));
    const std::string name = currency.Name();
    auto byType = currencies.find(type);
    if (byType != currencies.end() && byType->second != &currency)
        throw std::invalid_argument("Another object of the currency class " +
                                    engine::Demangle(typeid(currency)) + " is registered already");
    auto byName = currenciesByName.find(name);
    if (byName != currenciesByName.end() && byName->second != &currency)
        throw std::invalid_argument("Another currency is registered under the name \"" + name + "\"");
    // Past both checks, a class already present means this same object, so registering it again
    // changes nothing and its name is not listed twice. Both checks come before the first write,
    // so a rejected currency leaves no entry behind.
    if (byType != currencies.end()) return;
    currencies.emplace(type, &currency);
    currenciesByName.emplace(name, &currency);
    names.push_back(name);
}

const ICurrencyType& MoneyFactory::TypeOf(const std::string& typeName) const {
    auto found = currenciesByName.find(typeName);
    if (found != currenciesByName.end()) return *found->second;
    std::string message = "No such currency found. Try these: ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) message += ", ";
        message += "\"" + names[i] + "\"";
    }
    message += ", or add new currency using Register method.";
    throw CurrencyNotFoundError(message);
}

Money MoneyFactory::Create(const ICurrencyType& currency, Amount amount) const {
    auto found = currencies.find(std::type_index(typeid(currency)));
    if (found == currencies.end())
        throw CurrencyNotFoundError("The currency class " + engine::Demangle(typeid(currency)) +
                                    " is not registered");
    // Money compares currencies by address, so a second object of the class would never equal
    // money made from the registered one.
    if (found->second != &currency)
        throw std::runtime_error(
            "You should only use the reference to ICurrencyType provided by SingleInstance property.");
    return Money(currency, amount);
}

Money MoneyExt::Of(Amount amount, const ICurrencyType& currency) {
    if (!Factory)
        throw std::logic_error("MoneyExt::Of needs a money factory: install the wallet module first");
    return Factory->Create(currency, amount);
}

}  // namespace corvela
