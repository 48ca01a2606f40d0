#pragma once
// A stand-in for the AppsFlyer SDK: in-app events become records of the shared analytics outbox, uploaded
// in the shape of AppsFlyer's server-to-server events API (POST /inappevent/<app id>, the developer key in
// the "authentication" header, one event per request with its values as a JSON text). On start it delivers
// the install's conversion data to the callbacks object, as the real SDK does after its attribution lookup.
// The first launch of a data folder asks the conversion endpoint, when one is set
// (GET /install_data/v4.0/<app id>?device_id=<installation id>, the developer key in the "authentication"
// header), on its own thread, and falls back to the sample campaign of its settings (or an organic install);
// what it delivered is kept in the data folder and delivered again, with "is_first_launch" false, on every
// later launch. Main thread, except where noted.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/AnalyticsOutbox/OutboxFwd.h"

namespace sdk::appsflyer {

/// What the SDK reports to the app; the real SDK's conversion-data listener.
class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

struct AppsFlyerStandInSettings {
    /// The data folder (the first launch's conversion data is kept there, "appsflyer_conversion_data.json").
    std::filesystem::path folder;
    /// The conversion data a first launch reports: a JSON object as AppsFlyer delivers it (a sample
    /// campaign); empty: an organic install.
    std::string sampleConversionData;
    /// The store app id the upload path names (the Android package or "id" + the iOS number).
    std::string appId;
    /// Where the SDK's log lines go when debug logging is on (default: standard error).
    std::function<void(const std::string&)> log;
    /// Base URL answering the first launch's conversion data ("" for none: the sample is delivered at once).
    std::string conversionEndpoint;
    /// Runs the lookup's result on the thread that started the SDK (default: at once, on the lookup's
    /// thread).
    std::function<void(std::function<void()>)> post;
};

class AppsFlyer {
public:
    static constexpr const char* Service = "appsflyer";

    AppsFlyer(std::shared_ptr<analytics::Outbox> outbox, AppsFlyerStandInSettings settings);
    /// Waits for a conversion lookup still running; its result is then never delivered.
    ~AppsFlyer();
    AppsFlyer(const AppsFlyer&) = delete;
    AppsFlyer& operator=(const AppsFlyer&) = delete;

    void setIsDebug(bool enabled) { debug = enabled; }
    /// Keeps `callbacks` (not owned; it must outlive the SDK or be replaced) for the conversion data.
    void initSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* callbacks);
    /// Starts the SDK: delivers the conversion data to the callbacks object, before it returns unless the
    /// first launch asks the conversion endpoint.
    void startSDK();
    /// Records an in-app event. Throws std::system_error when the outbox cannot be written.
    void sendEvent(const std::string& eventName,
                   const std::vector<std::pair<std::string, std::string>>& eventValues);
    void setCurrencyCode(const std::string& currencyCode) { currency = currencyCode; }
    /// The SDK's own log line ("AppsFlyer: <tag>: <data>"), written when debug logging is on.
    void AFLog(const std::string& tag, const std::string& data) const;

    bool IsStarted() const { return started; }
    const std::string& CurrencyCode() const { return currency; }

    /// The shaper of this service's batches: `devKey` goes in the request header, never in a record.
    static analytics::BatchShaper BatchShaper(std::string appId, std::string devKey);

private:
    /// The sample campaign (or an organic install); nothing when the sample is no JSON object.
    std::optional<nlohmann::ordered_json> Sample();
    void Deliver(nlohmann::ordered_json data, bool firstLaunch);

    std::shared_ptr<analytics::Outbox> outbox;
    AppsFlyerStandInSettings settings;
    IAppsFlyerConversionData* callbacks = nullptr;
    std::string devKey;
    bool debug = false;
    bool initialized = false;
    bool started = false;
    std::string currency;
    std::thread lookup;
    /// Cleared when the SDK goes away, so a posted lookup result that runs later does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace sdk::appsflyer
