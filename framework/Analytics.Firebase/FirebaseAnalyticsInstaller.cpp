#include "framework/Analytics.Firebase/FirebaseAnalyticsInstaller.h"

#include "engine/base/Log.h"
#include "framework/Analytics.Firebase/FirebaseAnalyticsPlatform.h"
#include "framework/Analytics.Firebase/FirebaseIoWorker.h"
#include "framework/Analytics/AnalyticsServices.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

namespace corvela {
namespace {

/// Logs the app-open event when the modules start.
class FirebaseAnalyticsInitializer final : public InjectedModuleInitializer<FirebaseAnalyticsInitializer> {
public:
    static auto Inject() { return engine::di::Members(&FirebaseAnalyticsInitializer::analytics); }

    void Prepare() override {
        try {
            analytics->LogEvent(sdk::firebase::EventAppOpen, {});
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
    }

private:
    std::shared_ptr<sdk::firebase::FirebaseAnalytics> analytics;
};

}  // namespace

std::shared_ptr<IModuleInitializer> FirebaseAnalyticsInstaller::ModuleInitializer() {
    return std::make_shared<FirebaseAnalyticsInitializer>();
}

void FirebaseAnalyticsInstaller::InstallBindings() {
    BindDefaultAnalyticsServices(*Container);
    Container->Bind<IAnalyticsPlatform>().To<FirebaseAnalyticsPlatform>().AsSingle();
}

std::vector<ModuleVerificationResult> FirebaseAnalyticsInstaller::FindModuleErrors() {
    // Modules check themselves before they get their container: the content folder is then the default one,
    // which is also the one the application binds.
    auto resources = Container ? Container->TryResolve<engine::Resources>() : nullptr;
    if (!resources) resources = std::make_shared<engine::Resources>();
    if (!FirebaseIoWorker(resources).ConfigurationFileExists())
        engine::Log::Warning("Firebase configuration file is missing. Firebase will not work properly");
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace corvela
