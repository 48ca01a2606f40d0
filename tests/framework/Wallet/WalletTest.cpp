/*
 * Checks the wallet module through a real container, signal bus and icon folder, with the save
 * scheduler and the game-start hook replaced by small test doubles. The fixture installs the
 * module, registers two currencies and records each TransactionCompleted signal, so a test acts on
 * the wallet and then compares balances, recorded transactions and save requests. The later tests
 * follow money through a save, through the backpack into the wallet, and on to an on-screen label.
 * Icons and the money factory are static state, so the fixture clears them when a test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "framework/Currencies/MoneyFactory.h"
#include "framework/Saves/ISaveScheduler.h"
#include "framework/Saves/SaveablesRegistry.h"
#include "framework/Ui.Shared/Icons.h"
#include "framework/Wallet/Backpack.h"
#include "framework/Wallet/CurrencyIndicator.h"
#include "framework/Wallet/Wallet.h"
#include "framework/Wallet/WalletContent.h"
#include "framework/Wallet/WalletIcons.h"
#include "framework/Wallet/WalletInstaller.h"
#include "tests/support/TestSupport.h"

namespace {

using corvela::Money;
using corvela::TransactionType;
using corvela::WalletSaveLogic;

class Coins final : public corvela::CurrencyType<Coins> {
public:
    std::string Name() const override { return "Coins"; }
};
class Gems final : public corvela::CurrencyType<Gems> {
public:
    std::string Name() const override { return "Gems"; }
};

class CountingScheduler final : public corvela::ISaveScheduler {
public:
    void ScheduleSave() override { ++requests; }
    int requests = 0;
};

class ReadyAwaiter final : public corvela::IGameStartedAwaiter {
public:
    // Runs the action at once when the game has started and otherwise queues it until Start, which
    // runs the queue in the order it was filled.
    void ExecuteAfterGameStarted(std::function<void()> action) override {
        if (started)
            action();
        else
            waiting.push_back(std::move(action));
    }
    void Start() {
        // Set before the loop: an action that registers another one then has it run at once,
        // instead of growing the vector while it is being iterated.
        started = true;
        for (auto& action : waiting) action();
        waiting.clear();
    }
    bool started = false;
    std::vector<std::function<void()>> waiting;
};

/// The wallet module installed over a content folder, a counting save scheduler and a config whose
/// "wallet_defaults" give 100 Coins; Coins and Gems are registered.
class WalletTest : public ::testing::Test {
protected:
    WalletTest() {
        corvela::Icons::Clear();
        std::filesystem::create_directories(content.Path() / "Ui" / "Icons");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the installer runs.
        std::ofstream(content.Path() / "Ui" / "Icons" / "WalletIcons.json")
            << R"({"icons": [{"type": "Gems", "icon": "gem_blue"}, {"type": "Coins", "icon": "coin_gold"}]})";
        config->Defaults.Currencies = {{"Coins", 100}};
        auto& c = *container;
        // The container is bound into itself through a pointer with an empty deleter. An owning
        // pointer kept inside it would be a cycle, and the container would not be freed.
        c.BindInstance(
            std::shared_ptr<engine::di::Container>(container.get(), [](engine::di::Container*) {}));
        c.BindInstance(bus);
        c.BindInstance(std::make_shared<engine::Resources>(content.Path()));
        // The doubles are bound under their interfaces, while the fixture keeps the concrete
        // pointers to read counts and to start the game.
        c.Bind<corvela::ISaveScheduler>().FromInstance(scheduler);
        c.Bind<corvela::ISaveablesRegistry>().FromInstance(registry);
        c.BindInstance(config);
        c.Bind<corvela::IGameStartedAwaiter>().FromInstance(awaiter);
        corvela::WalletInstaller installer;
        installer.InjectMembers(c);
        installer.InstallBindings();
        c.Complete();
        factory = c.Resolve<corvela::MoneyFactory>();
        // Registration makes the names usable in saves: "Gold" is left out, and loading it throws
        // CurrencyNotFoundError in the save test.
        factory->Register<Coins>();
        factory->Register<Gems>();
        wallet = c.Resolve<corvela::IWallet>();
        bus->Subscribe<corvela::TransactionCompleted>(
            [this](const corvela::TransactionCompleted& t) { transactions.push_back(t); });
    }
    // The factory pointer and the icons are static and would outlive the fixture, carrying this
    // test's objects into the next one.
    ~WalletTest() override {
        corvela::MoneyExt::Factory.reset();
        corvela::Icons::Clear();
    }

    Money CoinsOf(double amount) const { return factory->Create(Coins::Instance(), amount); }
    Money GemsOf(double amount) const { return factory->Create(Gems::Instance(), amount); }
    // Gives access to PrepareInitial, Serialize and Deserialize, which the tests call on the
    // concrete class. The cast to a reference throws std::bad_cast if the container resolved
    // another type.
    corvela::Wallet& Concrete() { return dynamic_cast<corvela::Wallet&>(*wallet); }

    testing_support::LogCapture log;
    testing_support::TempDir content;
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<CountingScheduler> scheduler = std::make_shared<CountingScheduler>();
    std::shared_ptr<corvela::SaveablesRegistry> registry = std::make_shared<corvela::SaveablesRegistry>();
    std::shared_ptr<corvela::WalletConfig> config = std::make_shared<corvela::WalletConfig>();
    std::shared_ptr<ReadyAwaiter> awaiter = std::make_shared<ReadyAwaiter>();
    std::shared_ptr<corvela::MoneyFactory> factory;
    std::shared_ptr<corvela::IWallet> wallet;
    std::vector<corvela::TransactionCompleted> transactions;
};

TEST_F(WalletTest, InstallsTheModulesServices) {
    EXPECT_EQ(corvela::MoneyExt::Factory, factory);
    ASSERT_EQ(registry->Saveables().size(), 1u) << "the wallet registers itself for saving";
    EXPECT_EQ(wallet->SaveLogic(), WalletSaveLogic::DoNotSave);
    auto icons = corvela::Icons::Get<corvela::WalletIcons>();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->IconByType(Coins::Instance()), "coin_gold");
    // A currency without an entry in WalletIcons.json: the lookup must throw rather than give an
    // empty name.
    class Stones final : public corvela::CurrencyType<Stones> {
    public:
        std::string Name() const override { return "Stones"; }
    };
    EXPECT_THROW((void)icons->IconByType(Stones::Instance()), std::out_of_range);
}

// The counts are running totals: with AlwaysSave the receive makes 1 and the spend brings it to 2.
struct SavePolicyCase {
    WalletSaveLogic logic;
    int afterReceive;
    int afterSpend;
};

class WalletSavePolicy : public WalletTest, public testing::WithParamInterface<SavePolicyCase> {};

TEST_P(WalletSavePolicy, SchedulesSavesAsItsPolicySays) {
    wallet->SetSaveLogic(GetParam().logic);
    wallet->Add(CoinsOf(10), "reward");
    EXPECT_EQ(scheduler->requests, GetParam().afterReceive);
    EXPECT_TRUE(wallet->TrySpend(CoinsOf(4), "shop"));
    EXPECT_EQ(scheduler->requests, GetParam().afterSpend);
    // Just 10 - 4 = 6 Coins are left, so 100 is refused; the configured 100 Coins are not there
    // because PrepareInitial was not called.
    EXPECT_FALSE(wallet->TrySpend(CoinsOf(100), "shop"));
    EXPECT_EQ(scheduler->requests, GetParam().afterSpend) << "a refused spend changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Policies, WalletSavePolicy,
                         testing::Values(SavePolicyCase{WalletSaveLogic::DoNotSave, 0, 0},
                                         SavePolicyCase{WalletSaveLogic::SaveOnlyAfterSpent, 0, 1},
                                         SavePolicyCase{WalletSaveLogic::AlwaysSave, 1, 2}));

TEST_F(WalletTest, AnnouncesEveryTransaction) {
    wallet->Add(CoinsOf(30), "reward");
    ASSERT_TRUE(wallet->TrySpend(CoinsOf(12), "hat"));
    ASSERT_EQ(transactions.size(), 2u);
    const auto& received = transactions[0];
    EXPECT_EQ(received.Type, &Coins::Instance());
    EXPECT_EQ(received.Value.Value(), 30.0);
    EXPECT_EQ(received.TotalSpent.Value(), 0.0);
    EXPECT_EQ(received.Transaction.Info, "reward");
    EXPECT_EQ(received.Transaction.Type, TransactionType::Received);
    EXPECT_EQ(received.Transaction.Amount.Value(), 30.0);
    const auto& spent = transactions[1];
    // Value is the balance after the transaction, 30 - 12 = 18, and Transaction.Amount is the
    // signed change, so a spend gives -12 while TotalSpent grows by a positive 12.
    EXPECT_EQ(spent.Value.Value(), 18.0);
    EXPECT_EQ(spent.TotalSpent.Value(), 12.0);
    EXPECT_EQ(spent.Transaction.Type, TransactionType::Spend);
    EXPECT_EQ(spent.Transaction.Amount.Value(), -12.0);
    EXPECT_EQ(spent.Transaction.Info, "hat");
}

TEST_F(WalletTest, SpendsExactlyTheBalanceButNotOneUnitMore) {
    wallet->Add(GemsOf(5), "gift");
    transactions.clear();
    EXPECT_FALSE(wallet->TrySpend(GemsOf(6), "sword"));
    EXPECT_TRUE(transactions.empty());
    EXPECT_EQ(wallet->GetAmountOf(Gems::Instance()).Value(), 5.0);
    EXPECT_TRUE(wallet->CanSpend(GemsOf(5)));
    EXPECT_TRUE(wallet->TrySpend(GemsOf(5), "sword"));
    EXPECT_EQ(wallet->GetAmountOf(Gems::Instance()).Value(), 0.0);
    EXPECT_EQ(wallet->GetAccount(Gems::Instance())->Spent().Value(), 5.0);
    EXPECT_FALSE(wallet->CanSpend(GemsOf(1)));
}

TEST_F(WalletTest, AnAccountRefusesMoneyOfAnotherCurrency) {
    wallet->Add(CoinsOf(1), "");
    auto account = wallet->GetAccount(Coins::Instance());
    // The exception is caught by hand to compare its exact text; FAIL covers the path where
    // nothing is thrown.
    try {
        account->Add(GemsOf(1), "");
        FAIL() << "Gems went into a Coins account";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "Can not operate with currency of type Gems. Account currency type: Coins");
    }
    EXPECT_EQ(account->Amount().Value(), 1.0);
}

TEST_F(WalletTest, StartsFromTheConfiguredDefaultsAndRoundTripsItsSave) {
    Concrete().PrepareInitial();
    EXPECT_EQ(wallet->GetAmountOf(Coins::Instance()).Value(), 100.0);
    EXPECT_EQ(wallet->GetAmountOf(Gems::Instance()).Value(), 0.0) << "no account: 0";
    ASSERT_TRUE(wallet->TrySpend(CoinsOf(40), "door"));
    wallet->Add(GemsOf(2), "chest");
    const auto save = Concrete().Serialize();
    ASSERT_EQ(save->Accounts.size(), 2u);
    // An entry holds the name, the balance and the total spent: 100 - 40 = 60 left, 40 spent.
    EXPECT_EQ(save->Accounts[0], (corvela::AccountSave{"Coins", 60.0, 40.0}));
    EXPECT_EQ(save->Accounts[1], (corvela::AccountSave{"Gems", 2.0, 0.0}));

    Concrete().Deserialize(corvela::WalletSave({{"Gems", 7.0, 1.0}}), {});
    EXPECT_EQ(wallet->GetAccount(Coins::Instance()), nullptr) << "a loaded save replaces every account";
    EXPECT_EQ(wallet->GetAmountOf(Gems::Instance()).Value(), 7.0);
    EXPECT_EQ(wallet->GetAccount(Gems::Instance())->Spent().Value(), 1.0);

    // The valid Coins entry comes before the unknown Gold, so a load that replaced accounts as it
    // went would leave Coins behind. The checks below demand that no account changes unless the
    // whole save can be read.
    EXPECT_THROW(Concrete().Deserialize(corvela::WalletSave({{"Coins", 1.0, 0.0}, {"Gold", 3.0, 0.0}}), {}),
                 corvela::CurrencyNotFoundError);
    EXPECT_EQ(wallet->GetAmountOf(Gems::Instance()).Value(), 7.0)
        << "a save that fails to load changes nothing";
    EXPECT_EQ(wallet->GetAccount(Coins::Instance()), nullptr);
}

TEST_F(WalletTest, BackpackHoldsMoneyUntilItIsMovedOrDropped) {
    auto backpack = container->Resolve<corvela::IBackpack>();
    std::vector<std::pair<std::string, double>> updates;
    auto subscription = backpack->OnUpdate(
        [&](const Money& money) { updates.emplace_back(money.Type().Name(), money.Amount().Value()); });
    backpack->Add(CoinsOf(5));
    backpack->Add(CoinsOf(3));
    backpack->Add(GemsOf(1));
    EXPECT_TRUE(backpack->HasAmountOf(CoinsOf(8)));
    EXPECT_FALSE(backpack->TrySpend(CoinsOf(9)));
    EXPECT_TRUE(backpack->TrySpend(CoinsOf(2)));
    // Each update carries the new amount, not the change: 5, then 5 + 3 = 8, and 8 - 2 = 6 after
    // the spend. The refused spend of 9 sends none.
    EXPECT_EQ(updates, (std::vector<std::pair<std::string, double>>{
                           {"Coins", 5}, {"Coins", 8}, {"Gems", 1}, {"Coins", 6}}));

    const auto dropped = backpack->Refresh(false);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0], CoinsOf(6));
    EXPECT_TRUE(backpack->GetContent().empty());
    EXPECT_TRUE(transactions.empty()) << "dropping the content leaves the wallet alone";

    backpack->Add(GemsOf(4));
    updates.clear();
    // Passing true pays the content into the wallet, which makes one transaction with the info
    // "Backpack", and listeners get an amount of 0 for the emptied currency.
    const auto moved = backpack->Refresh(true);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(wallet->GetAmountOf(Gems::Instance()).Value(), 4.0);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].Transaction.Info, "Backpack");
    EXPECT_EQ(updates, (std::vector<std::pair<std::string, double>>{{"Gems", 0}}));
    EXPECT_EQ(backpack->GetAmountOf(Gems::Instance()).Value(), 0.0);
}

TEST_F(WalletTest, CurrencyIndicatorCountsToEachBalanceOfItsCurrency) {
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    auto tweens = engine::TweenService::Install(engine);
    auto& scene = engine.GetScenes().CreateScene("Wallet");
    // Paid in before the indicator exists, so it must read this balance itself instead of learning
    // it from a signal.
    wallet->Add(CoinsOf(1500), "start");
    auto object = engine::GameObject::Create("Coins", scene);
    // Kept inactive until the currency name is set and the services are injected, so the component
    // does not start half prepared.
    object->SetActive(false);
    auto& label = object->AddComponent<engine::Text>();
    auto& indicator = object->AddComponent<corvela::CurrencyIndicator>();
    indicator.currencyName = "Coins";
    engine::di::ComponentInjectors::Register<corvela::CurrencyIndicator>();
    engine::di::ComponentInjectors::InjectInto(indicator, *container);
    object->SetActive(true);
    runner.RunFrames(2);
    EXPECT_EQ(label.GetText(), "") << "nothing before the game has started";
    awaiter->Start();
    runner.RunFrames(20);
    EXPECT_EQ(label.GetText(), "1.50k");

    wallet->Add(CoinsOf(1000500), "jackpot");
    // 1500 + 1000500 = 1002000. Shown is the target, whereas the label counts up to it over some
    // frames: after 2 frames it is still short of "1.00M", after 20 more it has arrived.
    EXPECT_EQ(indicator.Shown().Value(), 1002000.0) << "the shown value is the new balance at once";
    runner.RunFrames(2);
    EXPECT_NE(label.GetText(), "1.00M");
    runner.RunFrames(20);
    EXPECT_EQ(label.GetText(), "1.00M");
    wallet->Add(GemsOf(3), "other currency");
    runner.RunFrames(20);
    EXPECT_EQ(label.GetText(), "1.00M");
}

}  // namespace
