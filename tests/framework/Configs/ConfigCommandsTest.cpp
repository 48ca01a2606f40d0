/*
 * Drives the start-up's two config commands end to end and checks which values reach the config
 * objects and the cache file. The fixture wires fetchers, cache, filler and worker into a
 * container. A test runs the init command, which starts the remote fetch, and then the apply
 * command, which waits for it. The test decides how that wait ends, by completing the source's
 * pending task or by moving the manual clock, and pumps the main queue so that posted work can
 * run. Errors that reach no caller are gathered in a list shared between threads under a mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/async/Timers.h"
#include "engine/async/UnhandledErrors.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "framework/Configs/ApplyFetchedConfigsCommand.h"
#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/CacheIoWorker.h"
#include "framework/Configs/CacheSaver.h"
#include "framework/Configs/ConfigCache.h"
#include "framework/Configs/ConfigClassBuilder.h"
#include "framework/Configs/ConfigurableProvider.h"
#include "framework/Configs/IPostProcessable.h"
#include "framework/Configs/InitConfigsFetchingCommand.h"
#include "framework/Configs/MetaExtractor.h"
#include "framework/Configs/Parser.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

namespace commands_test {

struct Greeting {
    // Marks an object that no filling has touched, so a test can tell it from one holding "local"
    // or "remote".
    std::string text = "constructor";
};
// Taking a type_identity lets an unqualified call find this overload through Greeting's namespace,
// with no Greeting object at hand.
constexpr auto JsonFieldsOf(std::type_identity<Greeting>) {
    return std::tuple{corvela::JsonField{"text", &Greeting::text}};
}

/// Remembers the thread it was told of its filling on.
class Greetings final : public corvela::AutoConfigurable, public corvela::IPostProcessable {
public:
    Greeting Main;
    std::vector<Greeting> Levels;
    std::thread::id filledOn;

    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override {
        // Built on the first call and shared by all instances, so the returned reference stays
        // valid. "Main" reads the single key "greeting", while "Levels" gathers the keys that
        // start with "level_": the local source's level_1 holds an array of one element, which
        // becomes Levels[0].
        static const auto table =
            corvela::ConfigClassBuilder<Greetings>()
                .Json("Main", &Greetings::Main, {.Key = "greeting"})
                .Json("Levels", &Greetings::Levels, {.Key = "level_", .IsMultiConfig = true})
                .Build();
        return table;
    }
    void PostProcess() override { filledOn = std::this_thread::get_id(); }
};

// Reads the same key as Greetings but throws in its post step, after Main has been filled. This
// lets a test see both the filled value and what the exception does to the objects behind it.
class Broken final : public corvela::AutoConfigurable, public corvela::IPostProcessable {
public:
    Greeting Main;
    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override {
        static const auto table =
            corvela::ConfigClassBuilder<Broken>().Json("Main", &Broken::Main, {.Key = "greeting"}).Build();
        return table;
    }
    void PostProcess() override { throw std::runtime_error("object broke"); }
};

// Has no post step of its own. Registered behind Broken, it shows by its Main whether the filling
// went on after the exception.
class Later final : public corvela::AutoConfigurable {
public:
    Greeting Main;
    const corvela::ConfigClassDescriptor& ConfigDescriptor() const override {
        static const auto table =
            corvela::ConfigClassBuilder<Later>().Json("Main", &Later::Main, {.Key = "greeting"}).Build();
        return table;
    }
};

}  // namespace commands_test

using namespace corvela;
using namespace commands_test;
using configs_test::MemoryConfigWrapper;
using engine::LogLevel;

namespace {

// The start-up's two config steps with the module's objects, a remote source the test answers, and the
// shared timers on the manual clock.
class ConfigCommandsTest : public ::testing::Test {
protected:
    ConfigCommandsTest() {
        // The timers are shared by the whole process, so the destructor has to switch them back to
        // real time or later tests would wait on a clock nobody moves.
        engine::Timers::Shared().SetMode(engine::Timers::Mode::Manual);
        // The handler may be called on a worker thread, hence the lock. It captures this fixture,
        // so the previous handler must be back in place before the members are destroyed.
        previousHandler = engine::UnhandledErrors::SetHandler([this](std::exception_ptr error) {
            std::lock_guard lock(mutex);
            unhandled.push_back(engine::Log::Describe(error));
        });
        // Keeps the fetch open until a test completes `pending`, which makes the moment of the
        // remote answer the test's choice.
        remoteSource->deferFetch = true;
        remoteSource->pairs = {{"greeting", R"({"text":"remote"})"}};
        cache->SetProvider(remote);
        cache->Initialize();
        auto applier = std::make_shared<BackedUpConfigApplier>(cache, local, nullptr);
        auto filler = std::make_shared<ConfigTypeFiller>(
            std::make_shared<ConfigPropertyFillerFactory>(applier, std::make_shared<Parser>()),
            std::make_shared<PostProcessorsFactory>());
        configurables->AddObjectToConfigure(greetings);

        // Both fetchers are bound under the same interface, so the id is what tells remote from
        // local when a command asks for one.
        container.Bind<IConfigFetcher>().FromInstance(remote).WithId(FetcherId(FetcherOrigin::Remote));
        container.Bind<IConfigFetcher>().FromInstance(local).WithId(FetcherId(FetcherOrigin::Local));
        container.Bind<ICacheSaver>().FromInstance(std::make_shared<CacheSaver>(cache, io));
        container.Bind<IConfigCache>().FromInstance(cache);
        container.Bind<ConfigTypeFiller>().FromInstance(filler);
        container.Bind<IConfigurableProvider>().FromInstance(configurables);
    }
    // The order matters: end the fetch, wait for it, fire the leftover delay, drain the queue, and
    // then give back the handler and the clock. WaitFetching and Wait throw on a fetcher that was
    // not started, and an exception leaving a destructor ends the program, so a test using this
    // fixture has to run the init command.
    ~ConfigCommandsTest() override {
        // Nothing of a test may still run on a worker once it is over.
        if (remote->WaitFetching().IsValid() && !remoteSource->pending.IsCompleted()) {
            // A test may end without having released the source. Without this the Wait below would
            // block for good.
            remoteSource->pending.SetResult();
        }
        remote->Wait();
        // The wait's delay outlives a fetch that won; it must fire while this test's main queue exists.
        engine::Timers::Shared().AdvanceBy(ApplyFetchedConfigsCommand::FetchTimeoutMilliseconds);
        // The condition is never true, so this pumps for the full 20 ms and gives late work time
        // to arrive and run. It comes before the handler is restored, so errors raised meanwhile
        // still land in this fixture's list.
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
        engine::UnhandledErrors::SetHandler(previousHandler);
        engine::Timers::Shared().SetMode(engine::Timers::Mode::RealTime);
    }

    /// Runs one of the two commands; like a sequence, the test keeps it alive while it runs.
    engine::Task<> Run(bool init) {
        std::shared_ptr<ICommand> command;
        if (init) {
            command = container.Instantiate<InitConfigsFetchingCommand>();
        } else {
            command = container.Instantiate<ApplyFetchedConfigsCommand>();
        }
        // The local pointer ends with this call while the returned task may still be open, so the
        // list holds the command until the fixture goes.
        commands.push_back(command);
        return command->Execute();
    }
    /// Runs posted main-thread work until `done()` (bounded, generous: worker threads may be slow).
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
        // Measured in real time, because the manual clock stands still unless a test moves it.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // The queue runs before the condition is checked, so work that is already posted
            // counts even with a tiny limit, and a condition met on the last pass still returns
            // true.
            engineInstance.GetMainQueue().RunPending();
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool CacheFileExists() const { return std::filesystem::exists(data.Path() / "cache.dat"); }
    // Reads the file anew on each call and expects it to exist and to be complete, so wait for
    // CacheFileExists first. An absent key gives a marker text instead of an error, which then
    // shows up in the failed comparison.
    std::string CachedValue(const std::string& key) const {
        std::ifstream in(data.Path() / "cache.dat", std::ios::binary);
        auto save = CacheSaver::Decode(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
        for (const auto& [k, config] : save.configs) {
            if (k == key) {
                return config.value;
            }
        }
        return "(not cached)";
    }
    std::vector<std::string> Unhandled() {
        // Returns a copy made under the lock, so the caller can look through it while a worker
        // adds more.
        std::lock_guard lock(mutex);
        return unhandled;
    }

    testing_support::LogCapture log;
    // Members are built in this order and destroyed in reverse. The directory must stand before
    // the engine and the cache worker, which take its path and may use it until they are gone.
    testing_support::TempDir data;
    engine::Engine engineInstance{engine::EngineDesc{.persistentDataPath = data.Path()}};
    engine::di::Container container;
    // Holds level_1, which the remote source lacks, so a test can see defaults fill the gaps in a
    // remote answer.
    std::shared_ptr<ConfigFetcher> local =
        std::make_shared<ConfigFetcher>(std::make_shared<MemoryConfigWrapper>(
            ConfigPairs{{"greeting", R"({"text":"local"})"}, {"level_1", R"([{"text":"first"}])"}}));
    std::shared_ptr<MemoryConfigWrapper> remoteSource = std::make_shared<MemoryConfigWrapper>();
    std::shared_ptr<ConfigFetcher> remote = std::make_shared<ConfigFetcher>(remoteSource);
    std::shared_ptr<ConfigCache> cache = std::make_shared<ConfigCache>(
        std::make_shared<MetaExtractor>(),
        std::make_shared<configs_test::FixedVersionProvider>(AppVersion{1, 0, 0}, false));
    std::shared_ptr<CacheIoWorker> io = std::make_shared<CacheIoWorker>(data.Path());
    std::shared_ptr<ConfigurableProvider> configurables = std::make_shared<ConfigurableProvider>();
    std::shared_ptr<Greetings> greetings = std::make_shared<Greetings>();
    std::vector<std::shared_ptr<ICommand>> commands;
    // Guards `unhandled`, which the error handler may fill from another thread.
    std::mutex mutex;
    std::vector<std::string> unhandled;
    engine::UnhandledErrors::Handler previousHandler;
};

TEST_F(ConfigCommandsTest, RemoteValuesInTimeAreAppliedOnTheMainThreadAndCached) {
    std::ofstream(data.Path() / "cache.dat", std::ios::binary) << "not a cache";  // must not stop start-up

    auto init = Run(true);
    EXPECT_TRUE(init.IsCompleted()) << "the remote fetch is not awaited";
    EXPECT_FALSE(init.IsFaulted());
    EXPECT_EQ(remoteSource->fetchCalls, 1);
    EXPECT_TRUE(local->IsLoaded());

    auto apply = Run(false);
    EXPECT_FALSE(apply.IsCompleted()) << "waits for the remote configs";
    remoteSource->pending.SetResult();
    // The command's end and the cache file are separate events, so the pump waits for both before
    // anything is checked.
    ASSERT_TRUE(PumpUntil([&] { return apply.IsCompleted() && CacheFileExists(); }));

    EXPECT_FALSE(apply.IsFaulted());
    EXPECT_EQ(greetings->Main.text, "remote");
    ASSERT_EQ(greetings->Levels.size(), 1u) << "keys the remote source lacks come from its defaults";
    EXPECT_EQ(greetings->Levels[0].text, "first");
    // PumpUntil runs the main queue on the test's own thread, so that thread is the main thread
    // here.
    EXPECT_EQ(greetings->filledOn, std::this_thread::get_id());
    EXPECT_EQ(CachedValue("greeting"), R"({"text":"remote"})");
    EXPECT_FALSE(log->Contains("Configs fetching timeout reached."));
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(ConfigCommandsTest, AfterTheTimeoutTheDefaultsAreAppliedAndTheCacheWaitsForTheLateFetch) {
    ASSERT_FALSE(Run(true).IsFaulted());
    auto apply = Run(false);

    // Stops one millisecond short of the limit and then adds the last one, which pins the exact
    // moment: still waiting at limit - 1, done at limit.
    engine::Timers::Shared().AdvanceBy(ApplyFetchedConfigsCommand::FetchTimeoutMilliseconds - 1);
    engineInstance.GetMainQueue().RunPending();
    EXPECT_FALSE(apply.IsCompleted());
    engine::Timers::Shared().AdvanceBy(1);
    engineInstance.GetMainQueue().RunPending();
    ASSERT_TRUE(apply.IsCompleted());
    EXPECT_TRUE(log->Has(LogLevel::Warning, "Configs fetching timeout reached."));
    EXPECT_EQ(greetings->Main.text, "local");
    EXPECT_FALSE(CacheFileExists()) << "the cache is written once the fetch is over";

    // The late answer is needed even though its values are ignored, because the cache is not
    // written before the fetch has ended.
    remoteSource->pending.SetResult();
    ASSERT_TRUE(PumpUntil([&] { return CacheFileExists(); }));
    EXPECT_EQ(CachedValue("greeting"), R"({"text":"local"})") << "the late values were never taken";
    EXPECT_TRUE(
        log->Contains("Remote config loading error: canceled = False, faulted = False, timedOut = True"));
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(ConfigCommandsTest, OnAVirtualClockTheWaitHoldsTheFramesInsteadOfCountingThem) {
    engine::HeadlessRunner runner(engineInstance);
    ASSERT_FALSE(Run(true).IsFaulted());
    // The answer has to come from a second thread started beforehand. Run(false) holds this thread
    // during the wait, so a SetResult placed after it would not be reached.
    std::thread answer([this] { remoteSource->pending.SetResult(); });
    auto apply = Run(false);
    answer.join();

    EXPECT_TRUE(apply.IsCompleted()) << "no frame had to run, no timer had to fire";
    EXPECT_EQ(greetings->Main.text, "remote");
    EXPECT_FALSE(log->Contains("Configs fetching timeout reached."));
    ASSERT_TRUE(PumpUntil([&] { return CacheFileExists(); }));
}

TEST_F(ConfigCommandsTest, AFailingConfigObjectEndsTheFillingButNotTheCommand) {
    auto broken = std::make_shared<Broken>();
    auto later = std::make_shared<Later>();
    configurables->AddObjectToConfigure(broken);
    configurables->AddObjectToConfigure(later);
    // The source answers by itself here, so the test has no pending task to release.
    remoteSource->deferFetch = false;

    ASSERT_FALSE(Run(true).IsFaulted());
    auto apply = Run(false);
    // The filling goes in order of registration: Greetings from the fixture, then Broken, then
    // Later. Broken's exception ends it, yet the command finishes and the cache is still saved.
    ASSERT_TRUE(PumpUntil([&] { return apply.IsCompleted() && CacheFileExists(); }));
    EXPECT_FALSE(apply.IsFaulted());
    EXPECT_EQ(greetings->Main.text, "remote");
    EXPECT_EQ(broken->Main.text, "remote") << "filled before its own step failed";
    EXPECT_EQ(later->Main.text, "constructor") << "objects after the failing one stay unfilled";
    EXPECT_TRUE(log->Contains("object broke"));
}

TEST_F(ConfigCommandsTest, AFailingCacheUpdateIsReportedAndSavesNothing) {
    remoteSource->keysError = std::make_exception_ptr(std::runtime_error("keys unavailable"));
    ASSERT_FALSE(Run(true).IsFaulted());
    auto apply = Run(false);
    // The timeout comes first, so the command is over and not faulted before the key listing can
    // fail. The error then has no awaiting caller left and arrives at the unhandled-error handler.
    engine::Timers::Shared().AdvanceBy(ApplyFetchedConfigsCommand::FetchTimeoutMilliseconds);
    engineInstance.GetMainQueue().RunPending();
    ASSERT_TRUE(apply.IsCompleted());
    EXPECT_FALSE(apply.IsFaulted());

    remoteSource->pending.SetResult();
    ASSERT_TRUE(PumpUntil([&] { return !Unhandled().empty(); }));
    EXPECT_NE(Unhandled()[0].find("keys unavailable"), std::string::npos);
    EXPECT_FALSE(CacheFileExists());
}

}  // namespace
