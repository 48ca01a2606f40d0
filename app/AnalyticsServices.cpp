/*
 * Builds the outbox and the three SDK objects once, in the constructor, and later hands those same
 * objects to a container. Settings are read first, they then configure the outbox, and the outbox
 * is passed to each SDK, so it has to exist before them. Settings that are missing or fail to load
 * with a standard exception don't stop construction; the values concerned stay at their defaults.
 */
#include "app/AnalyticsServices.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SettingsAs.h"
#include "framework/Analytics.AppsFlyerPlatform/AfAttributionData.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerSettings.h"
#include "framework/Analytics.Facebook/FacebookSettings.h"
#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AppsFlyer/AppsFlyer.h"
#include "sdk/Facebook/Facebook.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

namespace app {

struct AnalyticsServices::Services {
    std::shared_ptr<sdk::analytics::Outbox> outbox;
    std::shared_ptr<sdk::firebase::FirebaseAnalytics> firebase;
    std::shared_ptr<sdk::appsflyer::AppsFlyer> appsFlyer;
    std::shared_ptr<sdk::facebook::Facebook> facebook;
};

namespace {

/// Where the outbox uploads: "Settings/AnalyticsUploadSettings".
struct UploadSettings {
    std::string endpoint;
    std::string firebaseMeasurementId;
    std::string firebaseApiSecret;
    std::string appsFlyerAppId;
};

void ReadContent(engine::ContentObject& content, UploadSettings& settings) {
    content.Field("endpoint", settings.endpoint)
        .Field("firebaseMeasurementId", settings.firebaseMeasurementId)
        .Field("firebaseApiSecret", settings.firebaseApiSecret)
        .Field("appsFlyerAppId", settings.appsFlyerAppId);
}

/// The upload settings; absent or malformed ones (reported) upload nowhere.
UploadSettings LoadUploadSettings(engine::Resources& resources) {
    constexpr const char* path = "Settings/AnalyticsUploadSettings";
    try {
        // A missing resource goes straight to the empty return without a log line; only a load
        // that throws is logged.
        if (resources.Exists(path)) return engine::LoadSettingsAs<UploadSettings>(resources, path);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    // With these empty values an `endpoint` passed to the constructor still takes effect, because
    // it is preferred to the packaged one.
    return {};
}

}  // namespace

AnalyticsServices::AnalyticsServices(engine::Engine& engine, engine::Resources& resources,
                                     const std::filesystem::path& dataDir, const std::string& endpoint,
                                     bool keepOnly)
    : services(std::make_unique<Services>()) {
    const UploadSettings upload = LoadUploadSettings(resources);
    std::shared_ptr<corvela::AppsFlyerSettings> appsFlyerSettings;
    corvela::FacebookSettings facebookSettings;
    // Both loads share one try, so their order matters: if the first throws, the second is skipped
    // and `facebookSettings` stays default, while `appsFlyerSettings` stays null and has to be
    // checked before use.
    try {
        appsFlyerSettings = corvela::AppsFlyerSettings::Load(resources);
        facebookSettings = corvela::FacebookSettings::Load(resources);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    const std::string& appsFlyerAppId = upload.appsFlyerAppId;

    sdk::analytics::OutboxSettings outbox;
    outbox.folder = dataDir;
    // An `endpoint` argument wins over the packaged one, and an empty argument falls back to it.
    // With `keepOnly` neither is assigned, whatever was passed.
    if (!keepOnly) outbox.endpoint = endpoint.empty() ? upload.endpoint : endpoint;
    // One shaper per service, keyed by that SDK's own `Service` constant and given its credentials
    // here. A null `appsFlyerSettings` becomes an empty developer key.
    outbox.shapers = {
        {sdk::firebase::FirebaseAnalytics::Service,
         sdk::firebase::FirebaseAnalytics::BatchShaper(
             {upload.firebaseMeasurementId, upload.firebaseApiSecret})},
        {sdk::appsflyer::AppsFlyer::Service,
         sdk::appsflyer::AppsFlyer::BatchShaper(
             appsFlyerAppId, appsFlyerSettings ? appsFlyerSettings->AppsFlyerDeveloperKey : "")},
        {sdk::facebook::Facebook::Service, sdk::facebook::Facebook::BatchShaper(facebookSettings.AppId)},
    };
    // The collector (or the service) that takes the batches also answers the first launch's attribution.
    const std::string conversionEndpoint = outbox.endpoint;
    // `outbox` is moved from here, so the copy of its endpoint has to be taken before this line.
    services->outbox = std::make_shared<sdk::analytics::Outbox>(std::move(outbox));
    services->firebase = std::make_shared<sdk::firebase::FirebaseAnalytics>(services->outbox);

    sdk::appsflyer::AppsFlyerStandInSettings appsFlyer;
    appsFlyer.folder = dataDir;
    appsFlyer.appId = appsFlyerAppId;
    appsFlyer.sampleConversionData = corvela::AfAttributionData::SampleText(resources);
    appsFlyer.log = [](const std::string& line) { engine::Log::Info(line); };
    appsFlyer.conversionEndpoint = conversionEndpoint;
    // The capture refers to the engine's queue itself, not to a local, so the queue must outlive
    // the SDK object that keeps this callback.
    appsFlyer.post = [&queue = engine.GetMainQueue()](std::function<void()> work) {
        queue.Post(std::move(work));
    };
    services->appsFlyer = std::make_shared<sdk::appsflyer::AppsFlyer>(services->outbox, std::move(appsFlyer));

    sdk::facebook::FacebookStandInSettings facebook;
    facebook.appId = facebookSettings.AppId;
    facebook.post = [&queue = engine.GetMainQueue()](std::function<void()> work) {
        queue.Post(std::move(work));
    };
    services->facebook = std::make_shared<sdk::facebook::Facebook>(services->outbox, std::move(facebook));
}

// Defined here because `unique_ptr` needs the complete `Services` type to delete it, and the
// header only declares that type.
AnalyticsServices::~AnalyticsServices() = default;

void AnalyticsServices::BindInto(engine::di::Container& container) const {
    container.BindInstance(services->outbox);
    container.BindInstance(services->firebase);
    container.BindInstance(services->appsFlyer);
    container.BindInstance(services->facebook);
}

}  // namespace app
