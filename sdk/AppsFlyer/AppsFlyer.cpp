#include "sdk/AppsFlyer/AppsFlyer.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

namespace sdk::appsflyer {
namespace {

constexpr const char* FirstLaunchMarker = "appsflyer_first_launch_done";

/// "2026-12-25 17:00:00.123" in UTC, as the events API takes its eventTime.
std::string EventTime(std::int64_t micros) {
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>((micros / 1000) % 1000));
    return std::string(text) + millis;
}

}  // namespace

AppsFlyer::AppsFlyer(std::shared_ptr<analytics::Outbox> outbox, AppsFlyerStandInSettings settings)
    : outbox(std::move(outbox)), settings(std::move(settings)) {}

void AppsFlyer::initSDK(const std::string& devKey, const std::string& appId,
                        IAppsFlyerConversionData* listener) {
    (void)appId;  // the upload path takes the store id of the stand-in's settings
    initialized = !devKey.empty();
    callbacks = listener;
}

void AppsFlyer::AFLog(const std::string& tag, const std::string& data) const {
    if (!debug) return;
    const std::string line = "AppsFlyer: " + tag + ": " + data;
    if (settings.log) {
        settings.log(line);
    } else {
        std::cerr << line << "\n";
    }
}

void AppsFlyer::startSDK() {
    if (!initialized || started) return;
    started = true;
    if (callbacks == nullptr) return;
    const auto marker = settings.folder / FirstLaunchMarker;
    std::error_code ec;
    const bool firstLaunch = !std::filesystem::exists(marker, ec);
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    if (!settings.sampleConversionData.empty()) {
        try {
            data = nlohmann::ordered_json::parse(settings.sampleConversionData);
        } catch (const std::exception& error) {
            callbacks->onConversionDataFail(std::string("the sample conversion data is not JSON: ") +
                                            error.what());
            return;
        }
    }
    if (!data.contains("af_status")) data["af_status"] = "Organic";
    data["is_first_launch"] = firstLaunch;
    if (firstLaunch) {
        // Marked before the callback so a kill inside it cannot make a second first launch.
        std::ofstream(marker) << "1";
    }
    callbacks->onConversionDataSuccess(data.dump());
}

void AppsFlyer::sendEvent(const std::string& eventName,
                          const std::vector<std::pair<std::string, std::string>>& eventValues) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [name, value] : eventValues) values[name] = value;
    nlohmann::ordered_json body{{"eventName", eventName}, {"eventValue", std::move(values)}};
    if (!currency.empty()) body["eventCurrency"] = currency;
    outbox->Append(Service, std::move(body));
}

analytics::BatchShaper AppsFlyer::BatchShaper(std::string appId, std::string devKey) {
    return [appId = std::move(appId), devKey = std::move(devKey)](
               const std::vector<analytics::OutboxRecord>& records, const std::string& installationId) {
        std::vector<analytics::UploadRequest> requests;
        for (const auto& record : records) {
            nlohmann::ordered_json body{
                {"appsflyer_id", installationId},
                {"eventName", record.body.value("eventName", "")},
                {"eventValue", record.body.value("eventValue", nlohmann::ordered_json::object()).dump()},
                {"eventTime", EventTime(record.timeMicros)}};
            if (record.body.contains("eventCurrency")) body["eventCurrency"] = record.body["eventCurrency"];
            body["record_id"] = record.id;
            requests.push_back({"/inappevent/" + appId, body.dump(), {{"authentication", devKey}}});
        }
        return requests;
    };
}

}  // namespace sdk::appsflyer
