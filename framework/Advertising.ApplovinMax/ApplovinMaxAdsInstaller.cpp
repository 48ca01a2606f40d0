/*
 * Wires the AppLovin MAX provider into the container: the SDK with its host object, the settings
 * asset when it can be read, and the provider as IAdProvider. Settings are optional throughout;
 * without them the provider is still bound but does not start.
 */
#include "framework/Advertising.ApplovinMax/ApplovinMaxAdsInstaller.h"

#include "engine/base/Log.h"
#include "engine/di/SceneBindings.h"
#include "engine/resources/Resources.h"
#include "framework/Advertising.ApplovinMax/AppLovinMaxSettings.h"
#include "framework/Advertising.ApplovinMax/ApplovinMaxAdProvider.h"
#include "sdk/ApplovinMax/MaxSdkHost.h"

namespace corvela {

namespace {

// Returns null both for an absent asset and for one that fails to load; the second case is also
// logged, so a broken asset does not stop the installation.
std::shared_ptr<AppLovinMaxSettings> LoadSettings(engine::Resources& resources) {
    if (!resources.Exists(AppLovinMaxSettings::Name)) return nullptr;
    try {
        return std::make_shared<AppLovinMaxSettings>(
            resources.LoadSettingsAs<AppLovinMaxSettings>(AppLovinMaxSettings::Name));
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return nullptr;
    }
}

std::shared_ptr<sdk::applovin::MaxSdk> CreateSdk(engine::di::Container& c) {
    auto network = c.TryResolve<sdk::applovin::AdNetworkSettings>();
    sdk::applovin::AdNetworkSettings settings;
    // Settings bound in the container win over the text resource; with neither, the
    // default-constructed ones are used.
    if (network) {
        settings = *network;
    } else if (auto resources = c.TryResolve<engine::Resources>();
               resources && resources->Exists(ApplovinMaxAdsInstaller::NetworkSettingsResource)) {
        settings = sdk::applovin::AdNetworkSettings::Parse(
            resources->LoadText(ApplovinMaxAdsInstaller::NetworkSettingsResource));
    }
    auto host = engine::di::NewComponentOnNewGameObject<sdk::applovin::MaxSdkHost>("MaxSdk")(c);
    auto maxSdk = std::make_shared<sdk::applovin::MaxSdk>(settings, host);
    // The SDK takes the host in its constructor, so the link back can only be made once both
    // exist.
    host->Attach(maxSdk);
    return maxSdk;
}

}  // namespace

void ApplovinMaxAdsInstaller::InstallBindings() {
    auto& c = *Container;
    c.Bind<sdk::applovin::MaxSdk>().FromMethod<sdk::applovin::MaxSdk>(&CreateSdk).AsSingle();
    // Bound only when loaded, as the provider injects its settings as optional.
    if (auto resources = c.TryResolve<engine::Resources>())
        if (auto settings = LoadSettings(*resources)) c.BindInstance(settings);
    c.Bind<IAdProvider>().To<ApplovinMaxAdProvider>().AsSingle();
}

std::vector<ModuleVerificationResult> ApplovinMaxAdsInstaller::FindModuleErrors() {
    // Modules are checked before they are installed: the content folder is read directly.
    engine::Resources resources;
    auto settings = LoadSettings(resources);
    if (!settings)
        engine::Log::Error("AppLovin Max settings is missing. AppLovin Max will not work properly");
    else if (!settings->Validate())
        engine::Log::Error(
            "AppLovin Max configuration parameters is missing. AppLovin Max will not work properly");
    // Configuration problems are only logged above; the check itself reports no errors in every
    // case.
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace corvela
