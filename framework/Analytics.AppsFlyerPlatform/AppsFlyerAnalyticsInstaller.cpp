/*
 * Puts the AppsFlyer SDK object and its analytics platform into the container, and starts the SDK
 * when the modules are prepared. InstallBindings runs first and supplies an SDK object where none
 * is bound yet; the initializer and the platform then get it by injection, so start-up settings
 * and events reach the same instance. Problems with the settings end in the log: they leave the
 * SDK unstarted but do not stop the other modules.
 */
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerAnalyticsInstaller.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerPlatform.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerSettings.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerTrackerCallbacks.h"
#include "framework/Analytics/AnalyticsServices.h"
#include "sdk/AnalyticsOutbox/Outbox.h"

namespace corvela {
namespace {

/// Starts the SDK with the packaged keys, the callbacks on a persistent object.
class AppsFlyerInitializer final : public InjectedModuleInitializer<AppsFlyerInitializer> {
public:
    // Prepare uses these members without null checks, so injection has to happen before it runs.
    static auto Inject() {
        return engine::di::Members(&AppsFlyerInitializer::resources, &AppsFlyerInitializer::appsFlyer,
                                   &AppsFlyerInitializer::firebase);
    }

    void Prepare() override {
        try {
            const auto settings = AppsFlyerSettings::Load(*resources);
            // Without settings or a key nothing is created: no persistent object, no callbacks, no
            // SDK start.
            if (!settings || !settings->Validate()) return;
            auto object = engine::GameObject::Create("AppsFlyerObject");
            auto& callbacks = object->AddComponent<AppsFlyerTrackerCallbacks>();
            // Both services must be set before initSDK gets the callbacks, because the handlers
            // dereference them without a check.
            callbacks.AppsFlyer = appsFlyer;
            callbacks.FirebaseAnalytics = firebase;
            appsFlyer->setIsDebug(settings->IsDebugLog);
            // The SDK receives a plain pointer and no ownership. The component stays alive through
            // its game object, which its Awake keeps across scene changes.
            appsFlyer->initSDK(settings->AppsFlyerDeveloperKey, settings->IosAppId, &callbacks);
            appsFlyer->startSDK();
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
    }

private:
    std::shared_ptr<engine::Resources> resources;
    std::shared_ptr<sdk::appsflyer::AppsFlyer> appsFlyer;
    std::shared_ptr<sdk::firebase::FirebaseAnalytics> firebase;
};

}  // namespace

std::shared_ptr<IModuleInitializer> AppsFlyerAnalyticsInstaller::ModuleInitializer() {
    return std::make_shared<AppsFlyerInitializer>();
}

void AppsFlyerAnalyticsInstaller::InstallBindings() {
    auto& c = *Container;
    BindDefaultAnalyticsServices(c);
    if (!c.HasBinding<sdk::appsflyer::AppsFlyer>()) {
        c.Bind<sdk::appsflyer::AppsFlyer>()
            .FromMethod<sdk::appsflyer::AppsFlyer>([](engine::di::Container& container) {
                // This runs when the SDK object is first needed, not while binding, so a running
                // engine is required only at that point.
                sdk::appsflyer::AppsFlyerStandInSettings settings;
                settings.folder =
                    engine::Engine::RequireCurrent("AppsFlyer").GetApplication().PersistentDataPath();
                return std::make_shared<sdk::appsflyer::AppsFlyer>(
                    container.Resolve<sdk::analytics::Outbox>(), std::move(settings));
            })
            .AsSingle();
    }
    c.Bind<IAnalyticsPlatform>().To<AppsFlyerPlatform>().AsSingle();
}

std::vector<ModuleVerificationResult> AppsFlyerAnalyticsInstaller::FindModuleErrors() {
    // Modules check themselves before they get their container: the default content folder is the one the
    // application binds.
    auto resources = Container ? Container->TryResolve<engine::Resources>() : nullptr;
    if (!resources) resources = std::make_shared<engine::Resources>();
    std::shared_ptr<AppsFlyerSettings> settings;
    try {
        settings = AppsFlyerSettings::Load(*resources);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    // Null covers two cases: no packaged resource, or one that failed to load. In the second case
    // the exception has already been logged, so both entries appear together.
    if (!settings) {
        engine::Log::Warning("AppsFlyer settings is missing. Appsflyer will not work properly");
    } else if (!settings->Validate()) {
        engine::Log::Warning(
            "AppsFlyer configuration parameters is missing. Appsflyer will not work properly");
        engine::Log::Warning("AppsFlyer developer key is missing");
    }
    // The result is the same after any of the warnings, so a build without AppsFlyer keys still
    // passes the module check.
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace corvela
