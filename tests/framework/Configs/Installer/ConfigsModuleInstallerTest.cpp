/*
 * Installs the configs module into a real container and checks its bindings, its choice of primary
 * and backup source, its verification errors and a whole start-up against a loopback server. The
 * fixture makes a container for a content directory, then Install adds the remote settings,
 * injects the installer and lets it bind. A test completes the container after that when it goes
 * on to check the config objects or run commands. The last test starts the fetch, applies the
 * result and follows one value into the config object, the analytics outbox and the cache file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/async/Timers.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/platform/Preferences.h"
#include "framework/Configs/ApplyFetchedConfigsCommand.h"
#include "framework/Configs/CacheSaver.h"
#include "framework/Configs/ConfigClassBuilder.h"
#include "framework/Configs/ConfigFetcher.h"
#include "framework/Configs/ConfigurableRegistry.h"
#include "framework/Configs/IVersionProvider.h"
#include "framework/Configs/InitConfigsFetchingCommand.h"
#include "framework/Configs/Installer/ConfigsModuleInstaller.h"
#include "framework/Configs/JsonField.h"
#include "framework/Configs/ResourcesConfigWrapper.h"
#include "framework/Configs/ResourcesConfigs.h"
#include "framework/RemoteConfiguration.Firebase/FirebaseRemoteConfigWrapper.h"
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"
#include "sdk/FirebaseRemoteConfig/RemoteConfigSettings.h"
#include "tests/sdk/FirebaseRemoteConfig/LoopbackServer.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using engine::LogLevel;

namespace {

// Config classes as a program registers them, reading keys the packaged configs hold.
struct Delays {
    float LevelCompleteDelay = 0;
    float LevelFailDelay = 0;
};
constexpr auto JsonFieldsOf(std::type_identity<Delays>) {
    return std::tuple{JsonField{"LevelCompleteDelay", &Delays::LevelCompleteDelay},
                      JsonField{"LevelFailDelay", &Delays::LevelFailDelay}};
}
struct Order {
    std::vector<std::string> MainLevelsOrder;
};
constexpr auto JsonFieldsOf(std::type_identity<Order>) {
    return std::tuple{JsonField{"MainLevelsOrder", &Order::MainLevelsOrder}};
}
// Starts at 0, which lets a test prove the fallback by finding a value above 0.
struct Respawn {
    float RespawnDelay = 0;
};
constexpr auto JsonFieldsOf(std::type_identity<Respawn>) {
    return std::tuple{JsonField{"RespawnDelay", &Respawn::RespawnDelay}};
}

class PaceConfigs final : public AutoConfigurable {
public:
    Delays LevelDelays;
    Order Levels;
    const ConfigClassDescriptor& ConfigDescriptor() const override {
        // Two keys in one object let its properties come from different sources: in the start-up
        // test the server sends levels_settings but not levels_order.
        static const auto table =
            ConfigClassBuilder<PaceConfigs>()
                .Json("LevelDelays", &PaceConfigs::LevelDelays, {.Key = "levels_settings"})
                .Json("Levels", &PaceConfigs::Levels, {.Key = "levels_order"})
                .Build();
        return table;
    }
};

class RespawnConfigs final : public AutoConfigurable {
public:
    Respawn Pickables;
    const ConfigClassDescriptor& ConfigDescriptor() const override {
        static const auto table =
            ConfigClassBuilder<RespawnConfigs>()
                .Json("Pickables", &RespawnConfigs::Pickables, {.Key = "objects_respawn_delay"})
                .Build();
        return table;
    }
};

/// The module with the packaged source as its only provider.
class ResourcesOnlyInstaller final : public ConfigsModuleInstaller {
protected:
    // With a single provider the same source serves as main and as backup, which is what the log
    // line expected for this case says.
    std::vector<std::shared_ptr<IConfigServiceProvider>> ServiceProviders(
        const std::shared_ptr<engine::Resources>& resources) override {
        return {std::make_shared<ResourcesConfigs>(resources)};
    }
};

class NoSourcesInstaller final : public ConfigsModuleInstaller {
protected:
    // An empty list makes InstallBindings throw, since there is nothing to fetch from.
    std::vector<std::shared_ptr<IConfigServiceProvider>> ServiceProviders(
        const std::shared_ptr<engine::Resources>&) override {
        return {};
    }
};

class ConfigsModuleInstallerTest : public ::testing::Test {
protected:
    ConfigsModuleInstallerTest() { UseContent(testing_support::ResourcesDir()); }

    // Replaces the whole container, so bindings made earlier are gone; whatever a test binds
    // itself must be bound after this call. The content directory decides which packaged configs
    // and cache settings the module sees.
    void UseContent(const std::filesystem::path& root, bool withConfigurables = true) {
        container = std::make_unique<engine::di::Container>();
        container->BindInstance(std::make_shared<engine::Resources>(root));
        if (withConfigurables) {
            auto registry = std::make_shared<ConfigurableRegistry>();
            // This order is also the order in which the provider lists the objects.
            registry->Add<PaceConfigs>().Add<RespawnConfigs>();
            container->BindInstance(registry);
        }
    }
    // Meant for one call per container, as each call binds the settings anew; tests that install
    // again call UseContent first.
    void Install(ConfigsModuleInstaller& installer, const std::string& endpoint = "") {
        container->BindInstance(std::make_shared<sdk::firebase::RemoteConfigSettings>(
            sdk::firebase::RemoteConfigSettings{.endpoint = endpoint,
                                                .connectTimeout = std::chrono::seconds(30),
                                                .readTimeout = std::chrono::seconds(30)}));
        // InstallBindings takes no argument, so the installer has to receive the container's
        // objects through injection first.
        installer.InjectMembers(*container);
        installer.InstallBindings();
    }
    // Both fetchers are bound under the same interface and differ only in the id made from their
    // origin.
    std::shared_ptr<IConfigFetcher> Fetcher(FetcherOrigin origin) {
        return container->Resolve<IConfigFetcher>(FetcherId(origin));
    }
    // Reaches the applier that filling really uses, by way of the type filler and its factory. The
    // returned reference owns nothing, so it must not be kept beyond the container.
    const BackedUpConfigApplier& Applier() {
        return *container->Resolve<ConfigTypeFiller>()->FillerFactory()->ConfigApplier();
    }

    testing_support::LogCapture log;
    testing_support::TempDir data;
    // Needs data to exist already, because its path is passed in here; keep the order of these
    // members.
    engine::Engine engineInstance{engine::EngineDesc{.persistentDataPath = data.Path()}};
    // Declared last and so destroyed first, while the engine and the data directory still exist.
    std::unique_ptr<engine::di::Container> container;
};

TEST_F(ConfigsModuleInstallerTest, BindsTheFetchersTheCacheAndOneInstanceOfEveryRegisteredConfigClass) {
    ConfigsModuleInstaller installer;
    Install(installer);
    EXPECT_TRUE(
        log->Has(LogLevel::Info,
                 "RC: Using Firebase Remote Configs as main configs provider, Resources Configs as backup."));
    // Validation comes before Complete and returns its errors in a report, whose first entry
    // becomes the failure message.
    const auto report = container->Validate();
    EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors[0]);
    container->Complete();

    auto remote = Fetcher(FetcherOrigin::Remote);
    auto local = Fetcher(FetcherOrigin::Local);
    EXPECT_NE(std::dynamic_pointer_cast<FirebaseRemoteConfigWrapper>(remote->ServiceWrapper()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ResourcesConfigWrapper>(local->ServiceWrapper()), nullptr);
    // Resolved without an id, the provider interface means the local fetcher, not the remote one.
    EXPECT_EQ(container->Resolve<IConfigProvider>(), std::static_pointer_cast<IConfigProvider>(local));

    // The cache is bound by its own interface, so a dynamic cast is needed to reach its provider
    // side; it would give null if the object had none.
    EXPECT_EQ(Applier().Primary(),
              std::dynamic_pointer_cast<IConfigProvider>(container->Resolve<IConfigCache>()))
        << "the packaged CacheSettings enable the cache";
    EXPECT_EQ(Applier().Secondary(), std::static_pointer_cast<IConfigProvider>(local));
    EXPECT_EQ(Applier().AnalyticsRouter(), container->Resolve<IConfigAnalyticsRouter>());

    const auto configurables = container->Resolve<IConfigurableProvider>()->Configurables();
    ASSERT_EQ(configurables.size(), 2u) << "the registered classes, in their order";
    EXPECT_EQ(configurables[0],
              std::static_pointer_cast<AutoConfigurable>(container->Resolve<PaceConfigs>()));
    EXPECT_EQ(configurables[1],
              std::static_pointer_cast<AutoConfigurable>(container->Resolve<RespawnConfigs>()));
    EXPECT_EQ(container->Resolve<PaceConfigs>(), container->Resolve<PaceConfigs>());
}

TEST_F(ConfigsModuleInstallerTest, WithoutARegistryNoConfigObjectIsMade) {
    UseContent(testing_support::ResourcesDir(), false);
    ConfigsModuleInstaller installer;
    Install(installer);
    const auto report = container->Validate();
    EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors[0]);
    container->Complete();
    EXPECT_TRUE(container->Resolve<IConfigurableProvider>()->Configurables().empty());
    // An unregistered class is not bound at all; TryResolve reports that with null.
    EXPECT_EQ(container->TryResolve<PaceConfigs>(), nullptr);
}

TEST_F(ConfigsModuleInstallerTest, TheCacheIsThePrimarySourceOnlyWhenEnabledAndBackedByAnotherSource) {
    // The cache is expected as primary only when oneProvider is false and cacheEnabled is true.
    // The third row has the cache enabled but a single source, and so expects the remote fetcher
    // as primary.
    struct Case {
        const char* name;
        bool oneProvider;
        bool cacheEnabled;
        bool cachePrimary;
    };
    const Case cases[] = {
        {"two sources, cache on", false, true, true},
        {"two sources, cache off", false, false, false},
        {"one source, cache on", true, true, false},
    };
    for (const auto& c : cases) {
        testing_support::TempDir content;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the installer reads it.
        std::ofstream(content.Path() / "CacheSettings.json")
            << (c.cacheEnabled ? R"({"isCacheEnabled": true})" : R"({"isCacheEnabled": false})");
        // A new container for each row keeps the bindings of one case out of the next.
        UseContent(content.Path());
        std::unique_ptr<ConfigsModuleInstaller> installer = c.oneProvider
                                                                ? std::make_unique<ResourcesOnlyInstaller>()
                                                                : std::make_unique<ConfigsModuleInstaller>();
        Install(*installer);
        const std::shared_ptr<IConfigProvider> expected =
            c.cachePrimary ? std::dynamic_pointer_cast<IConfigProvider>(container->Resolve<IConfigCache>())
                           : std::static_pointer_cast<IConfigProvider>(Fetcher(FetcherOrigin::Remote));
        EXPECT_EQ(Applier().Primary(), expected) << c.name;
        EXPECT_EQ(Applier().Secondary(),
                  std::static_pointer_cast<IConfigProvider>(Fetcher(FetcherOrigin::Local)))
            << c.name;
    }
    // Checked once after the loop, because the log capture spans all rows; the line belongs to the
    // row with one source.
    EXPECT_TRUE(
        log->Has(LogLevel::Info,
                 "RC: Using Resources Configs as main configs provider, Resources Configs as backup."));
}

TEST_F(ConfigsModuleInstallerTest, TheLastSeenVersionComesFromTheBoundPreferencesStore) {
    auto store = std::make_shared<engine::Preferences>(engine::Preferences::FileIn(data.Path()));
    // Stores the running version as the one last seen, before the module is installed, so the
    // provider finds the two equal.
    store->Set("_version", engineInstance.GetApplication().Version());
    container->BindInstance(store);
    ConfigsModuleInstaller installer;
    Install(installer);
    container->Complete();
    EXPECT_FALSE(container->Resolve<IVersionProvider>()->IsNewVersion()) << "this version was seen before";

    // The new container knows nothing of the store above, so the version saved in it no longer
    // counts and the same application version is new again.
    UseContent(testing_support::ResourcesDir());  // no store bound
    ConfigsModuleInstaller withoutStore;
    Install(withoutStore);
    container->Complete();
    EXPECT_TRUE(container->Resolve<IVersionProvider>()->IsNewVersion());
}

TEST_F(ConfigsModuleInstallerTest, ChecksForItsSettingsAndForASource) {
    ConfigsModuleInstaller packaged;
    // Verify needs only the injected members; no bindings have been installed at this point.
    packaged.InjectMembers(*container);
    EXPECT_TRUE(packaged.Verify().Verified());

    testing_support::TempDir empty;
    // An empty directory has no CacheSettings.json, which is the one error expected below.
    UseContent(empty.Path());
    ConfigsModuleInstaller bare;
    bare.InjectMembers(*container);
    const auto result = bare.Verify();
    ASSERT_FALSE(result.Verified());
    EXPECT_EQ(*result.Errors(), std::vector<std::string>{ConfigsModuleInstaller::MissingCacheSettingsError});

    NoSourcesInstaller none;
    try {
        Install(none);
        FAIL() << "installing without a source must fail";
    } catch (const std::runtime_error& error) {
        // The text is compared letter by letter, so a change to the message has to be made here
        // too.
        EXPECT_STREQ(
            error.what(),
            "No service providers for Corvela.Configs. There should be at lease Resource service provider.");
    }
}

// Start-up's two config steps through the container against a loopback remote-config server.
TEST_F(ConfigsModuleInstallerTest, RemoteValuesAreAppliedReportedAndCached) {
    engine::Timers::Shared().SetMode(engine::Timers::Mode::Manual);  // the 5000 ms wait never runs out here
    // One value for each path: levels_settings carries A/B meta in front of its JSON,
    // objects_respawn_delay cannot be parsed, and levels_order is not sent at all.
    loopback::LoopbackServer server(loopback::Serve(
        R"({"levels_settings":"_meta:{\"abTestName\":\"pace\",\"abVariant\":\"slow\"}{<NEWLINE>\"LevelCompleteDelay\":7.5}",)"
        R"("objects_respawn_delay":"not json"})"));
    ConfigsModuleInstaller installer;
    Install(installer, server.Url());
    container->Complete();

    auto init = container->Instantiate<InitConfigsFetchingCommand>();
    auto apply = container->Instantiate<ApplyFetchedConfigsCommand>();
    // Only checks that starting the fetch did not fail; the result is awaited through the second
    // command, which therefore has to run after this one.
    ASSERT_FALSE(init->Execute().IsFaulted());
    auto applying = apply->Execute();
    const auto cacheFile = data.Path() / "cache.dat";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for both results, since the applying task and the cache file need not be ready at the
    // same moment. The main queue has to be pumped here because no engine loop runs in the test,
    // and the deadline of 60 seconds keeps a failure from hanging.
    while (!(applying.IsCompleted() && std::filesystem::exists(cacheFile)) &&
           std::chrono::steady_clock::now() < deadline) {
        engineInstance.GetMainQueue().RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop also ends at its deadline, so both conditions are checked again before their
    // results are used.
    ASSERT_TRUE(applying.IsCompleted());
    ASSERT_TRUE(std::filesystem::exists(cacheFile));

    auto pace = container->Resolve<PaceConfigs>();
    // The text before the second opening brace is meta; what remains parses to LevelCompleteDelay
    // 7.5.
    EXPECT_FLOAT_EQ(pace->LevelDelays.LevelCompleteDelay, 7.5f) << "the remote value, its meta stripped";
    EXPECT_FLOAT_EQ(pace->LevelDelays.LevelFailDelay, 0.0f) << "silent members keep their defaults";
    EXPECT_FALSE(pace->Levels.MainLevelsOrder.empty()) << "keys the server lacks come from the backups";
    EXPECT_GT(container->Resolve<RespawnConfigs>()->Pickables.RespawnDelay, 0)
        << "an unparsable remote value falls back to the backup";
    EXPECT_TRUE(
        log->Contains("Exception while applying primary config values for key objects_respawn_delay"));

    // Three properties were filled, but only levels_settings has an A/B test in its meta, so the
    // others leave no record.
    const auto reports = container->Resolve<sdk::analytics::Outbox>()->PendingRecords();
    ASSERT_EQ(reports.size(), 1u) << "one A/B value, one report";
    EXPECT_EQ(reports[0].service, "firebase");
    // Compares the serialised body, so the names and the order of its members both matter.
    EXPECT_EQ(reports[0].body.dump(),
              R"({"kind":"event","name":"ab_test_config_applied","params":{"config_name":)"
              R"("levels_settings","ab_test_name":"pace","variant":"slow"}})");

    // Binary mode keeps the bytes from being translated as text before they are decoded.
    std::ifstream in(cacheFile, std::ios::binary);
    const auto save = CacheSaver::Decode(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    auto cached = std::find_if(save.configs.begin(), save.configs.end(),
                               [](const auto& entry) { return entry.first == "levels_settings"; });
    ASSERT_NE(cached, save.configs.end());
    // The cache keeps meta and value apart. The value is stored without its prefix, and the
    // <NEWLINE> marker sent by the server has become a carriage return and line feed.
    EXPECT_EQ(cached->second.meta.abTestName, "pace");
    EXPECT_EQ(cached->second.value, "{\r\n\"LevelCompleteDelay\":7.5}");

    // Lets a wait that is still pending run out in manual time, then drains what it may have
    // queued, before the clock is switched back.
    engine::Timers::Shared().AdvanceBy(ApplyFetchedConfigsCommand::FetchTimeoutMilliseconds);
    engineInstance.GetMainQueue().RunPending();
    // The timers are shared by the whole process, so a later test would otherwise find them
    // standing still.
    engine::Timers::Shared().SetMode(engine::Timers::Mode::RealTime);
}

}  // namespace
