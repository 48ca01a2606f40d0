/*
 * Registers small currency types in a MoneyFactory and checks lookup by name, creation of money
 * and the shared factory behind MoneyExt. A currency is identified by the address of its one
 * instance, so the checks compare pointers and not names. Registration has to come before lookup
 * or creation.
 */
#include "framework/Currencies/MoneyFactory.h"

#include <gtest/gtest.h>

namespace {

using corvela::CurrencyType;
using corvela::MoneyFactory;

class Soft final : public CurrencyType<Soft> {
public:
    std::string Name() const override { return "Soft"; }
};
class Hard final : public CurrencyType<Hard> {
public:
    std::string Name() const override { return "Hard"; }
};

// Returns the error text, or a marker when the lookup succeeds, so that one comparison covers both
// outcomes.
std::string TypeOfMessage(const MoneyFactory& factory, const std::string& name) {
    try {
        (void)factory.TypeOf(name);
    } catch (const corvela::CurrencyNotFoundError& error) {
        return error.what();
    }
    return "(found)";
}

TEST(MoneyFactory, LooksCurrenciesUpByName) {
    MoneyFactory factory;
    factory.Register<Soft>();
    factory.Register<Hard>();
    EXPECT_EQ(&factory.TypeOf("Soft"), &Soft::Instance());
    EXPECT_EQ(&factory.TypeOf("Hard"), &Hard::Instance());
    EXPECT_EQ(
        TypeOfMessage(factory, "Gold"),
        "No such currency found. Try these: \"Soft\", \"Hard\", or add new currency using Register method.");
    EXPECT_EQ(TypeOfMessage(MoneyFactory(), "Gold"),
              "No such currency found. Try these: , or add new currency using Register method.");
}

TEST(MoneyFactory, CreatesMoneyOnlyWithTheSingleton) {
    MoneyFactory factory;
    factory.Register<Soft>();
    const auto money = factory.Create(Soft::Instance(), 12.5);
    EXPECT_EQ(&money.Type(), &Soft::Instance());
    EXPECT_EQ(money.Amount().Value(), 12.5);

    // Shares the name Soft but is another class, which lets the last check show that Register
    // refuses a duplicate name.
    class Impostor final : public CurrencyType<Soft> {
    public:
        std::string Name() const override { return "Soft"; }
    };
    // Right type and right name, yet a different address from Instance(), which is enough for
    // Create to refuse it.
    const Soft second;
    try {
        (void)factory.Create(second, 1);
        ADD_FAILURE() << "a second Soft object must be refused";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(
            error.what(),
            "You should only use the reference to ICurrencyType provided by SingleInstance property.");
    }
    EXPECT_THROW((void)factory.Create(Hard::Instance(), 1), corvela::CurrencyNotFoundError);
    EXPECT_THROW(factory.Register(Impostor()), std::invalid_argument);  // the name is taken
}

TEST(MoneyExt, UsesTheProcessWideFactory) {
    // The factory is static state shared by the whole process, so it is kept here and put back at
    // the end for the tests that follow.
    auto previous = corvela::MoneyExt::Factory;
    corvela::MoneyExt::Factory.reset();
    EXPECT_THROW((void)corvela::MoneyExt::Of(1, Soft::Instance()), std::logic_error);
    corvela::MoneyExt::Factory = std::make_shared<MoneyFactory>();
    corvela::MoneyExt::Factory->Register<Soft>();
    EXPECT_EQ(corvela::MoneyExt::Of(3, Soft::Instance()), corvela::Money(Soft::Instance(), 3));
    corvela::MoneyExt::Factory = previous;
}

}  // namespace
