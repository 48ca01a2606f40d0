/*
 * Wires the configs module at installation. InstallBindings picks a main and a backup source by
 * priority, gives each a fetcher, and hands the primary provider and the local fetcher to one
 * applier, which the filler then uses. Fetchers, cache, applier and filler are made at once and
 * shared by pointer, while the file worker, version provider and cache saver are left for the
 * container to create. No fetch is started here; that is the work of a later start-up step.
 */
#include "framework/Configs/Installer/ConfigsModuleInstaller.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "framework/Analytics/AnalyticsServices.h"
#include "framework/Analytics/AnalyticsWrapper.h"
#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/CacheIoWorker.h"
#include "framework/Configs/CacheSaver.h"
#include "framework/Configs/CacheSettings.h"
#include "framework/Configs/ConfigAnalyticsRouter.h"
#include "framework/Configs/ConfigCache.h"
#include "framework/Configs/ConfigFetcher.h"
#include "framework/Configs/ConfigTypeFiller.h"
#include "framework/Configs/ConfigurableProvider.h"
#include "framework/Configs/ConfigurableRegistry.h"
#include "framework/Configs/EnginePreferences.h"
#include "framework/Configs/FetcherOrigin.h"
#include "framework/Configs/MemoryPreferences.h"
#include "framework/Configs/MetaExtractor.h"
#include "framework/Configs/Parser.h"
#include "framework/Configs/ResourcesConfigs.h"
#include "framework/Configs/VersionProvider.h"
#include "framework/RemoteConfiguration.Firebase/FirebaseConfigsServiceProvider.h"
#include "sdk/FirebaseRemoteConfig/FirebaseRemoteConfig.h"

namespace corvela {

namespace {

// Looks the application up at each call, so the factories below use the engine that is current
// when they run, not one remembered from installation.
engine::Application& RunningApplication() {
    return engine::Engine::RequireCurrent("Corvela.Configs").GetApplication();
}

}  // namespace

std::shared_ptr<IModuleInitializer> ConfigsModuleInstaller::ModuleInitializer() {
    return std::make_shared<EmptyModuleInitializer>();
}

// Container may still be null here, as during the self-check. The fallback is a new object on each
// call, so a caller that needs one shared folder must keep the returned pointer.
std::shared_ptr<engine::Resources> ConfigsModuleInstaller::ContentFolder() const {
    if (Container) {
        if (auto resources = Container->TryResolve<engine::Resources>()) {
            return resources;
        }
    }
    return std::make_shared<engine::Resources>();
}

std::vector<ModuleVerificationResult> ConfigsModuleInstaller::FindModuleErrors() {
    // Modules check themselves before they are given their container; the content folder is then the
    // default one, which is also the one the application binds.
    if (!CacheSettings::Load(ContentFolder()->Root())) {
        return {ModuleVerificationResult::HasError(MissingCacheSettingsError)};
    }
    return {ModuleVerificationResult::NoErrors()};
}

std::vector<std::shared_ptr<IConfigServiceProvider>> ConfigsModuleInstaller::ServiceProviders(
    const std::shared_ptr<engine::Resources>& resources) {
    return {std::make_shared<ResourcesConfigs>(resources),
            std::make_shared<FirebaseConfigsServiceProvider>()};
}

void ConfigsModuleInstaller::InstallBindings() {
    auto& c = *Container;
    // Resolved once, so that the packaged source and the cache settings read from the same object.
    const auto resources = ContentFolder();

    // The remote service's set-up: its default instance fetches from the configured endpoint, or fails at
    // once when none is configured.
    const auto remoteSettings = c.TryResolve<sdk::firebase::RemoteConfigSettings>();
    sdk::firebase::FirebaseRemoteConfig::InitializeDefault(
        remoteSettings ? *remoteSettings : sdk::firebase::RemoteConfigSettings{});

    // Main: the first of the highest priority; backup: the first of the lowest (discovery order breaks ties).
    const auto providers = ServiceProviders(resources);
    // This test must precede front(), which is undefined on an empty vector; an override of
    // ServiceProviders may return none.
    if (providers.empty()) {
        throw std::runtime_error(NoServiceProvidersError);
    }
    std::shared_ptr<IConfigServiceProvider> mainProvider = providers.front();
    std::shared_ptr<IConfigServiceProvider> backupProvider = providers.front();
    // Strict comparisons keep the earlier entry on a tie: priorities 5, 9, 9, 5 give the second as
    // main and the first as backup. A single provider, or equal priorities throughout, makes both
    // pointers the same source.
    for (const auto& provider : providers) {
        if (provider->Priority() > mainProvider->Priority()) {
            mainProvider = provider;
        }
        if (provider->Priority() < backupProvider->Priority()) {
            backupProvider = provider;
        }
    }
    engine::Log::Info("RC: Using " + mainProvider->Name() + " as main configs provider, " +
                      backupProvider->Name() + " as backup.");

    c.Bind<CacheIoWorker>()
        .FromMethod<CacheIoWorker>([](engine::di::Container&) {
            return std::make_shared<CacheIoWorker>(RunningApplication().PersistentDataPath());
        })
        .AsSingle();
    c.Bind<IMetaExtractor>().To<MetaExtractor>().AsSingle();
    c.Bind<IVersionProvider>()
        .FromMethod<VersionProvider>([](engine::di::Container& container) {
            // The last seen version lives in the device's preferences store, when one is bound; without one
            // it lasts for this run only.
            std::shared_ptr<IPreferences> preferences;
            if (auto store = container.TryResolve<engine::Preferences>()) {
                preferences = std::make_shared<EnginePreferences>(store);
            } else {
                preferences = std::make_shared<MemoryPreferences>();
            }
            return std::make_shared<VersionProvider>(preferences, RunningApplication().Version());
        })
        .AsSingle();
    c.Bind<ICacheSaver>().To<CacheSaver>().AsSingle();

    // Each fetcher gets a wrapper of its own, even when main and backup are the same provider.
    auto localFetcher = std::make_shared<ConfigFetcher>(backupProvider->CreateWrapper());
    auto remoteFetcher = std::make_shared<ConfigFetcher>(mainProvider->CreateWrapper());

    // The cache is bound and given the remote fetcher even when it does not become the primary
    // provider below.
    auto configCache = std::make_shared<ConfigCache>();
    configCache->SetProvider(remoteFetcher);
    BindQueuedForInjection<IConfigCache>(c, configCache);

    auto analyticsRouter = std::make_shared<ConfigAnalyticsRouter>();
    BindQueuedForInjection<IConfigAnalyticsRouter>(c, analyticsRouter);
    c.Bind<IAnalyticsWrapper>().To<AnalyticsWrapper>().AsSingle();
    BindDefaultAnalyticsServices(c);

    // A missing asset is reported by the self-check; here it only means default settings, and
    // installation goes on.
    const CacheSettings cacheSettings = CacheSettings::Load(resources->Root()).value_or(CacheSettings{});
    std::shared_ptr<IConfigProvider> primary = remoteFetcher;
    // With a single source the cache would only repeat it; it is the primary only next to a real backup.
    if (mainProvider->Name() != backupProvider->Name() && cacheSettings.IsCacheEnabled()) {
        primary = configCache;
    }
    // Built after the choice above, because it receives the primary pointer as it stands at this
    // point.
    auto applier = std::make_shared<BackedUpConfigApplier>(primary, localFetcher, analyticsRouter);
    c.Bind<BackedUpConfigApplier>().FromInstance(applier);

    // Asking for IConfigProvider without an id yields the backup source's fetcher, not the remote
    // one or the cache.
    c.Bind<IConfigProvider>().FromInstance(localFetcher);
    // Both fetchers share one interface, so the ids tell them apart; InitConfigsFetchingCommand
    // asks for the same FetcherId strings.
    c.Bind<IConfigFetcher>().FromInstance(remoteFetcher).WithId(FetcherId(FetcherOrigin::Remote));
    c.Bind<IConfigFetcher>().FromInstance(localFetcher).WithId(FetcherId(FetcherOrigin::Local));

    auto filler = std::make_shared<ConfigTypeFiller>(
        std::make_shared<ConfigPropertyFillerFactory>(applier, std::make_shared<Parser>()),
        std::make_shared<PostProcessorsFactory>());
    c.Bind<ConfigTypeFiller>().FromInstance(filler);

    auto configurableProvider = std::make_shared<ConfigurableProvider>();
    c.Bind<IConfigurableProvider>().FromInstance(configurableProvider);

    // Without a registry the provider stays bound but receives nothing here. With one, this runs
    // last, once the bindings above are in place.
    if (auto registry = c.TryResolve<ConfigurableRegistry>()) {
        registry->InstallInto(c, *configurableProvider);
    }
}

}  // namespace corvela
