/*
 * Checks how a saveable is paired with its component from a loaded save, and how its current
 * component is fetched back for writing. The fixture registers one injector per table type in its
 * constructor, and TryInjectSaves and GetSave then pick the injector that fits the saveable's
 * type. The saveables append their steps to one shared call list, so a test can compare the order
 * across several of them. The SaveableComponent tests leave the injector out and drive a saveable
 * directly against a registry and a scheduler.
 */
#include <gtest/gtest.h>

#include "framework/Saves/detail/SaveInjector.h"
#include "tests/framework/Saves/TestSaveables.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using namespace saves_test;

namespace {

// Without an exception the failure is recorded but the test goes on, and the empty result then
// meets the caller's own comparison.
std::string ExpectThrowText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

class SaveInjectorTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the log capture is already active and the
    // first test can read the registration message.
    SaveInjectorTest() { injector.AutoRegisterSaves(); }

    testing_support::LogCapture log;
    // Declared before the saveables because members are built in declaration order and each
    // saveable takes it in its initialiser.
    Calls calls;
    SaveInjector injector;
    LevelSaveable level{"Level", calls};
    WalletSaveable wallet{"Wallet", calls};
    AdsSaveable ads{"Ads", calls};
};

}  // namespace

TEST_F(SaveInjectorTest, RegistersOneInjectorPerTableTypeAndRefusesDuplicates) {
    EXPECT_TRUE(log->Has(engine::LogLevel::Info,
                         "Register saves:\n"
                         "corvela::LevelSave save are successfully registed\n"
                         "corvela::WalletSave save are successfully registed\n"
                         "corvela::AdDisableSaveData save are successfully registed\n"));
    // Drops the messages of the fixture's own registration, so the list compared below holds only
    // the three refusals.
    log->Clear();
    injector.AutoRegisterSaves();
    EXPECT_EQ(
        log->Texts(engine::LogLevel::Error),
        (std::vector<std::string>{"trying to add duplicate injector: corvela::LevelSave, ignoring",
                                  "trying to add duplicate injector: corvela::WalletSave, ignoring",
                                  "trying to add duplicate injector: corvela::AdDisableSaveData, ignoring"}));
    EXPECT_TRUE(log->Has(engine::LogLevel::Info, "Register saves:\n"));
    // The first injectors stay and still serve.
    EXPECT_TRUE(injector.TryInjectSaves({std::make_shared<LevelSave>(4)}, level, SampleTime()));
    EXPECT_EQ(level.state, LevelSave(4));
}

TEST_F(SaveInjectorTest, SaveWithoutAComponentPreparesOnlyThatSaveable) {
    // The wallet is left out on purpose, and the other two stand in a different order from the
    // calls below.
    const std::vector<std::shared_ptr<ISaveComponent>> saves = {std::make_shared<AdDisableSaveData>(true),
                                                                std::make_shared<LevelSave>(9)};
    wallet.initial = SampleWallet();
    EXPECT_TRUE(injector.TryInjectSaves(saves, level, SampleTime()));
    EXPECT_TRUE(injector.TryInjectSaves(saves, wallet, SampleTime()));
    EXPECT_TRUE(injector.TryInjectSaves(saves, ads, SampleTime()));
    // The order follows the TryInjectSaves calls, not the save list. Preparing the wallet also
    // ends in Deserialize, so a saveable without saved data takes the same last step as one with
    // it.
    EXPECT_EQ(calls, (Calls{"Level.Deserialize", "Wallet.PrepareInitialSave", "Wallet.Deserialize",
                            "Ads.Deserialize"}));
    EXPECT_EQ(level.state, LevelSave(9));
    EXPECT_EQ(level.lastSaveTime, SampleTime());
    EXPECT_EQ(wallet.state, SampleWallet());
    EXPECT_EQ(ads.state, AdDisableSaveData(true));
}

// A failure inside the saveable is answered with false and one logged error, while a missing
// injector, in the next test, throws.
TEST_F(SaveInjectorTest, ThrowingDeserializeIsLoggedAndAnsweredFalse) {
    FailingAdsSaveable failing{"Failing", calls};
    EXPECT_FALSE(injector.TryInjectSaves({std::make_shared<AdDisableSaveData>(true)}, failing, SampleTime()));
    const auto errors = log->Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Error during deserializing: std::runtime_error: ads state is damaged"))
        << errors[0];
}

TEST_F(SaveInjectorTest, SaveableWithoutAnInjectorIsAnError) {
    UnlistedSaveable unlisted;
    const std::string expected =
        "No save injector found for type saves_test::UnlistedSaveable - probably, you forget to register "
        "type";
    EXPECT_EQ(ExpectThrowText([&] { injector.TryInjectSaves({}, unlisted, SampleTime()); }), expected);
    EXPECT_EQ(ExpectThrowText([&] { injector.GetSave(unlisted); }), expected);

    // AutoRegisterSaves was not called on this one, so even a type from the table finds no
    // injector.
    SaveInjector unregistered;
    EXPECT_NE(ExpectThrowText([&] { unregistered.GetSave(level); }).find("No save injector found"),
              std::string::npos);
}

TEST_F(SaveInjectorTest, GetSaveTakesTheSaveablesComponentAndRefusesNone) {
    wallet.state = SampleWallet();
    const auto component = injector.GetSave(wallet);
    // Must stop the test on a mismatch, because the reference cast below would throw
    // std::bad_cast.
    ASSERT_NE(dynamic_cast<WalletSave*>(component.get()), nullptr);
    EXPECT_EQ(dynamic_cast<WalletSave&>(*component), SampleWallet());

    SilentLevelSaveable silent{"Silent", calls};
    EXPECT_EQ(ExpectThrowText([&] { injector.GetSave(silent); }),
              "Null came from saves_test::SilentLevelSaveable");
}

TEST_F(SaveInjectorTest, TypedInjectorMatchesItsOwnTypeOnly) {
    const SaveComponentInjector<LevelSave> typed;
    EXPECT_TRUE(typed.CanWorkWith(level));
    EXPECT_FALSE(typed.CanWorkWith(ads));
    // Two components match, with levels 2 and 3, and the one earlier in the list is taken.
    const auto first = std::dynamic_pointer_cast<LevelSave>(
        typed.GetSaveToInject({std::make_shared<AdDisableSaveData>(), std::make_shared<LevelSave>(2),
                               std::make_shared<LevelSave>(3)}));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, LevelSave(2));
    EXPECT_EQ(typed.GetSaveToInject({std::make_shared<AdDisableSaveData>()}), nullptr);
    // The saveable fits here but the component does not, and that mismatch throws instead of
    // returning false.
    EXPECT_THROW(typed.TryInject(AdDisableSaveData(), level, SampleTime()), std::invalid_argument);
}

TEST(SaveableComponent, RegistersSchedulesAndPreparesWithADefaultComponent) {
    Calls calls;
    auto registry = std::make_shared<SaveablesRegistry>();
    auto scheduler = std::make_shared<CountingScheduler>();
    AdsSaveable ads{"Ads", calls, registry, scheduler};
    // Starts at true so that the default component, which holds false, visibly replaces it further
    // down.
    ads.state = AdDisableSaveData(true);
    ads.Initialize();
    ads.Initialize();
    // The registry does not filter duplicates: two Initialize calls leave two entries for the same
    // saveable.
    EXPECT_EQ(registry->Saveables(), (std::vector<ISaveable<>*>{&ads, &ads}));

    ads.Changed();
    ads.Changed();
    EXPECT_EQ(scheduler->requests, 2);

    // PrepareInitial takes no time argument, so the stamp can only be bounded by clock readings on
    // both sides.
    const auto before = Clock::now();
    ads.PrepareInitial();
    EXPECT_EQ(ads.state, AdDisableSaveData(false));
    EXPECT_GE(ads.lastSaveTime, before);
    EXPECT_LE(ads.lastSaveTime, Clock::now());
    EXPECT_EQ(calls, (Calls{"Ads.PrepareInitialSave", "Ads.Deserialize"}));
}

TEST(SaveableComponent, MissingSaveServicesFailLoudly) {
    Calls calls;
    LevelSaveable level{"Level", calls};
    EXPECT_THROW(level.Initialize(), std::logic_error);
    EXPECT_THROW(level.Changed(), std::logic_error);
    auto registry = std::make_shared<SaveablesRegistry>();
    // The services may arrive after construction, and the two failed calls above do not stop the
    // saveable from working once it has them.
    level.InjectSaveServices(std::make_shared<CountingScheduler>(), registry);
    level.Initialize();
    level.Changed();
    EXPECT_EQ(registry->Saveables().size(), 1u);
}
