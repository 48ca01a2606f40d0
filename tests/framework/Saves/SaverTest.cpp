/*
 * Tests of Saver, called directly without a container, frames or files apart from one in-memory
 * round trip. Loading walks the registered saveables, hands each one its component through the
 * injector, or a prepared initial value if the save has none, and then runs the post-load calls.
 * Saving goes the other way and collects one component from each saveable into a stamped model.
 * The saveables write their calls into a shared list, so the tests can check the order as well as
 * the state.
 */
#include <gtest/gtest.h>

#include "framework/Saves/detail/DropOlderSavesConverter.h"
#include "framework/Saves/detail/InitialSaveData.h"
#include "framework/Saves/detail/LocalSaveData.h"
#include "framework/Saves/detail/SaveConverter.h"
#include "framework/Saves/detail/SaveInjector.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "framework/Saves/detail/Saver.h"
#include "tests/framework/Saves/TestSaveables.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using namespace saves_test;
using std::chrono::hours;

namespace {

// Three services registered in order: level, wallet, ads.
class SaverTest : public ::testing::Test {
protected:
    SaverTest() {
        injector->AutoRegisterSaves();
        // The order of this list is the order in which the tests expect calls and saved
        // components.
        for (auto* s : std::initializer_list<ISaveable<>*>{&level, &wallet, &ads}) registry->Register(*s);
    }

    // Builds a local save with a chosen timestamp and version 8, the version CreateSave also
    // stamps.
    LocalSaveData SaveOf(std::vector<std::shared_ptr<ISaveComponent>> components, Clock::time_point when) {
        return LocalSaveData(SaveModel(SerializationHeader(when, 8), std::move(components)));
    }

    testing_support::LogCapture log;
    // Declared ahead of the saveables because they are constructed with it.
    Calls calls;
    std::shared_ptr<SaveablesRegistry> registry = std::make_shared<SaveablesRegistry>();
    std::shared_ptr<SaveInjector> injector = std::make_shared<SaveInjector>();
    Saver saver{registry, injector};
    LevelSaveable level{"Level", calls};
    WalletSaveable wallet{"Wallet", calls};
    AdsSaveable ads{"Ads", calls};
};

}  // namespace

// An initial save holds no components, so each saveable prepares its own value and gets it back
// through Deserialize. No post-load call follows, unlike after a stored save.
TEST_F(SaverTest, InitialSavePreparesEverySaveableInOrder) {
    level.initial = LevelSave(1);
    saver.LoadFromSave(InitialSaveData());
    EXPECT_EQ(calls, (Calls{"Level.PrepareInitialSave", "Level.Deserialize", "Wallet.PrepareInitialSave",
                            "Wallet.Deserialize", "Ads.PrepareInitialSave", "Ads.Deserialize"}));
    EXPECT_EQ(level.state, LevelSave(1));
}

TEST_F(SaverTest, SaveWithoutWalletPreparesTheWalletOnlyThenPostLoadsAll) {
    const auto when = Clock::now() - hours(3);
    // The components are given as ads, then level, but the calls below follow registration order.
    saver.LoadFromSave(
        SaveOf({std::make_shared<AdDisableSaveData>(true), std::make_shared<LevelSave>(6)}, when));
    EXPECT_EQ(calls, (Calls{"Level.Deserialize", "Wallet.PrepareInitialSave", "Wallet.Deserialize",
                            "Ads.Deserialize", "Level.OnPostLoad", "Wallet.OnPostLoad", "Ads.OnPostLoad"}));
    EXPECT_EQ(level.state, LevelSave(6));
    EXPECT_EQ(ads.state, AdDisableSaveData(true));
    EXPECT_EQ(level.lastSaveTime, when);
    // The save is stamped three hours before the load, so the elapsed time is three hours plus
    // however long the test took; the upper bound leaves room for a slow machine.
    EXPECT_GE(level.timeSinceSave, hours(3));
    EXPECT_LT(level.timeSinceSave, hours(4));
}

// Uses its own registry rather than the fixture so that the failing saveable can stand between the
// level and the wallet.
TEST(Saver, ThrowingDeserializeStopsTheSaveablesAfterIt) {
    testing_support::LogCapture log;
    Calls calls;
    auto registry = std::make_shared<SaveablesRegistry>();
    auto injector = std::make_shared<SaveInjector>();
    injector->AutoRegisterSaves();
    LevelSaveable level{"Level", calls};
    FailingAdsSaveable failing{"Failing", calls};
    WalletSaveable wallet{"Wallet", calls};
    registry->Register(level);
    registry->Register(failing);
    registry->Register(wallet);
    Saver saver(registry, injector);
    const LocalSaveData save(
        SaveModel(SerializationHeader(SampleTime(), 8),
                  {std::make_shared<LevelSave>(3), std::make_shared<AdDisableSaveData>(true),
                   std::make_shared<WalletSave>(SampleWallet())}));
    try {
        saver.LoadFromSave(save);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The error that leaves LoadFromSave names the type of the saveable that failed, not the
        // original exception text.
        EXPECT_STREQ(error.what(), "Could not insert into saves_test::FailingAdsSaveable");
    }
    // The wallet after the failing saveable is neither loaded nor prepared, and nobody is post-loaded.
    EXPECT_EQ(calls, (Calls{"Level.Deserialize", "Failing.Deserialize"}));
    // The save does contain a wallet, so the default state shows that loading stopped before
    // reaching it.
    EXPECT_EQ(wallet.state, WalletSave());
    EXPECT_EQ(log->Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(SaverTest, CreateSaveCollectsComponentsInRegistrationOrderStampedNow) {
    level.state = LevelSave(8);
    wallet.state = SampleWallet();
    ads.state = AdDisableSaveData(true);
    // The clock is read before and after CreateSave, so the stamp must lie between the two
    // readings.
    const auto before = Clock::now();
    const auto save = saver.CreateSave();
    ASSERT_TRUE(save->IsLocalSave());
    const auto& model = *save->Result();
    EXPECT_GE(model.Header().SaveTimestamp(), before);
    EXPECT_LE(model.Header().SaveTimestamp(), Clock::now());
    EXPECT_EQ(model.Header().Version(), 8);
    EXPECT_TRUE(SameComponents(model.Components,
                               {std::make_shared<LevelSave>(8), std::make_shared<WalletSave>(SampleWallet()),
                                std::make_shared<AdDisableSaveData>(true)}));
}

// The fixture's three saveables give components, but one null from the fourth makes the whole save
// fail instead of leaving a gap in it.
TEST_F(SaverTest, CreateSaveFailsWhenASaveableGivesNothing) {
    SilentLevelSaveable silent{"Silent", calls};
    registry->Register(silent);
    EXPECT_THROW(saver.CreateSave(), std::runtime_error);
}

// Runs the full chain in memory: model to JSON, to packed bytes, back to JSON, through the
// converter, to a model and into services.
TEST_F(SaverTest, ServicesSurviveTheWholeFileRoundTrip) {
    level.state = LevelSave(23);
    wallet.state = SampleWallet();
    ads.state = AdDisableSaveData(true);
    const SavePacker packer;
    SaveConverter converter;
    // The created save has version 8, equal to the limit given here, so it passes through the
    // converter.
    converter.AddConverter(std::make_shared<DropOlderSavesConverter>(8));
    const SaveParser parser;

    const auto created = saver.CreateSave();
    const auto file = packer.Pack(parser.ToJson(*created->Result()));
    const auto read = parser.FromJson(converter.ConvertToLatest(packer.Unpack(file)));
    ASSERT_TRUE(read);

    // New services with default state and a separate call list, so the values checked below can
    // come only from the packed bytes.
    Calls fresh;
    LevelSaveable level2{"Level", fresh};
    WalletSaveable wallet2{"Wallet", fresh};
    AdsSaveable ads2{"Ads", fresh};
    auto registry2 = std::make_shared<SaveablesRegistry>();
    for (auto* s : std::initializer_list<ISaveable<>*>{&level2, &wallet2, &ads2}) registry2->Register(*s);
    Saver(registry2, injector).LoadFromSave(LocalSaveData(*read));
    EXPECT_EQ(level2.state, LevelSave(23));
    EXPECT_EQ(wallet2.state, SampleWallet());
    EXPECT_EQ(ads2.state, AdDisableSaveData(true));
    // The stored time keeps whole milliseconds and is cut, not rounded: a stamp ending in .1239
    // seconds comes back as .123. The expected value is floored for the same reason.
    EXPECT_EQ(level2.lastSaveTime,
              std::chrono::floor<std::chrono::milliseconds>(created->Result()->Header().SaveTimestamp()));
}
