/*
 * Puts the Facebook SDK object and its analytics platform into the container, initializes the SDK
 * when the modules are prepared, and announces the user id. InstallBindings must come first, as it
 * binds the SDK and declares the signal the initializer later fires. The id is fired either at
 * once, if the SDK is already up, or from the completion of Init. A missing app id leads to a
 * warning and an SDK that is never initialized here.
 */
#include "framework/Analytics.Facebook/AnalyticsFacebookPlatformInstaller.h"

#include "engine/base/Log.h"
#include "engine/signals/SignalBus.h"
#include "framework/Analytics.Facebook/FacebookIdReceived.h"
#include "framework/Analytics.Facebook/FacebookPlatform.h"
#include "framework/Analytics.Facebook/FacebookSettings.h"
#include "framework/Analytics/AnalyticsServices.h"
#include "sdk/AnalyticsOutbox/Outbox.h"

namespace corvela {
namespace {

/// Initializes the SDK and tells the user id of the current token, if there is one.
class FacebookInitializer final : public InjectedModuleInitializer<FacebookInitializer> {
public:
    static auto Inject() {
        return engine::di::Members(&FacebookInitializer::signalBus, &FacebookInitializer::facebook);
    }

    void Prepare() override {
        try {
            // Without a valid app id Init is not called, and FacebookPlatform drops events for as
            // long as the SDK stays uninitialized.
            if (!facebook->HasValidAppId()) return;
            // With the SDK already up, only the user id is announced; Init and ActivateApp are not
            // called again.
            if (facebook->IsInitialized()) {
                FireIdReceived();
                return;
            }
            // The SDK and the bus live in the container for the whole run, as the completion may come late.
            facebook->Init([facebook = facebook, bus = signalBus] {
                // Needs its own try block: when the completion comes late, Prepare has returned
                // and its handler no longer covers this code.
                try {
                    // The completion being called is not taken as success; if the SDK is still not
                    // initialized, neither the activation nor the signal happens.
                    if (!facebook->IsInitialized()) return;
                    facebook->ActivateApp();
                    // No token means no user id to tell, so the signal is not fired and listeners
                    // must not count on it.
                    if (auto token = facebook->CurrentAccessToken())
                        bus->Fire(FacebookIdReceived{token->UserId});
                } catch (const std::exception& error) {
                    engine::Log::Exception(error);
                }
            });
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
    }

private:
    void FireIdReceived() {
        if (auto token = facebook->CurrentAccessToken()) signalBus->Fire(FacebookIdReceived{token->UserId});
    }

    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<sdk::facebook::Facebook> facebook;
};

}  // namespace

std::shared_ptr<IModuleInitializer> AnalyticsFacebookPlatformInstaller::ModuleInitializer() {
    return std::make_shared<FacebookInitializer>();
}

void AnalyticsFacebookPlatformInstaller::InstallBindings() {
    auto& c = *Container;
    BindDefaultAnalyticsServices(c);
    if (!c.HasBinding<sdk::facebook::Facebook>()) {
        c.Bind<sdk::facebook::Facebook>()
            .FromMethod<sdk::facebook::Facebook>([](engine::di::Container& container) {
                // If no Resources are bound, the app id keeps its default. A malformed settings
                // resource throws out of this factory to whoever resolves the SDK.
                sdk::facebook::FacebookStandInSettings settings;
                if (auto resources = container.TryResolve<engine::Resources>())
                    settings.appId = FacebookSettings::Load(*resources).AppId;
                return std::make_shared<sdk::facebook::Facebook>(container.Resolve<sdk::analytics::Outbox>(),
                                                                 std::move(settings));
            })
            .AsSingle();
    }
    c.Bind<IAnalyticsPlatform>().To<FacebookPlatform>().AsSingle();
    // Resolves the bus immediately, so it must already be bound when this module installs.
    // Declaring the signal here puts it ahead of the initializer's first Fire.
    c.Resolve<engine::SignalBus>()->DeclareSignal<FacebookIdReceived>();
}

std::vector<ModuleVerificationResult> AnalyticsFacebookPlatformInstaller::FindModuleErrors() {
    // Modules check themselves before they get their container: the default content folder is the one the
    // application binds.
    auto resources = Container ? Container->TryResolve<engine::Resources>() : nullptr;
    if (!resources) resources = std::make_shared<engine::Resources>();
    // Stays empty when the resource is absent, has an empty id or fails to load, so all three
    // cases end in the same warning; a failed load also logs its exception.
    std::string appId;
    try {
        appId = FacebookSettings::Load(*resources).AppId;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    if (appId.empty()) engine::Log::Warning("Facebook app id is missing. Facebook will not work properly");
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace corvela
