/*
 * Records in-app events in the shared outbox, shapes them into uploads, and reports an install's
 * conversion data to a listener. initSDK() must supply a non-empty key before startSDK() does
 * anything. startSDK() then takes the data from the first source that yields a JSON object: the
 * file kept by an earlier launch, the conversion endpoint, or the sample in the settings. Each of
 * them ends in Deliver(), which marks the launch and, for a first one, writes the file that later
 * launches read. The endpoint is asked on a separate thread, whose result returns through `post`
 * when that is set.
 */
#include "sdk/AppsFlyer/AppsFlyer.h"

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace sdk::appsflyer {
namespace {

// A readable JSON object in this file is what makes a launch count as a later one.
constexpr const char* ConversionDataFile = "appsflyer_conversion_data.json";

/// "2026-12-25 17:00:00.123" in UTC, as the events API takes its eventTime.
std::string EventTime(std::int64_t micros) {
    // Whole seconds go through the calendar conversion and the milliseconds are appended
    // separately. For 1500123456 micros that is 1500 seconds and 1500123 % 1000 = 123, giving
    // "1970-01-01 00:25:00.123".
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

void AppsFlyer::initSDK(const std::string& key, const std::string& appId,
                        IAppsFlyerConversionData* listener) {
    (void)appId;  // the upload path takes the store id of the stand-in's settings
    devKey = key;
    // With an empty key startSDK() returns without marking itself started, so it can still be
    // called again after a later initSDK() with a key.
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

AppsFlyer::~AppsFlyer() {
    *alive = false;
    // Destroying a std::thread that is still joinable terminates the process. It is not joinable
    // when no lookup was ever started.
    if (lookup.joinable()) lookup.join();
}

// Calls the listener directly on failure, so `callbacks` must be set; startSDK() checks that
// before any path leads here.
std::optional<nlohmann::ordered_json> AppsFlyer::Sample() {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    if (!settings.sampleConversionData.empty()) {
        // With exceptions off, malformed text parses to a discarded value, which fails the object
        // check below just as an array or a number does.
        data = nlohmann::ordered_json::parse(settings.sampleConversionData, nullptr, false);
        if (!data.is_object()) {
            callbacks->onConversionDataFail("the sample conversion data is no JSON object");
            return std::nullopt;
        }
    }
    // Covers the empty setting, where the data is still {}, and a sample that names no status; a
    // status already present is kept.
    if (!data.contains("af_status")) data["af_status"] = "Organic";
    return data;
}

void AppsFlyer::Deliver(nlohmann::ordered_json data, bool firstLaunch) {
    data["is_first_launch"] = firstLaunch;
    if (firstLaunch) {
        // Kept before the callback, so a kill inside it cannot make a second first launch.
        nlohmann::ordered_json kept = data;
        // The flag describes a launch, not the install, so it stays out of the file and is set
        // afresh on each delivery.
        kept.erase("is_first_launch");
        // The temporary stream closes at the end of this statement, so the file is written out
        // before the listener runs.
        std::ofstream(settings.folder / ConversionDataFile) << kept.dump();
    }
    callbacks->onConversionDataSuccess(data.dump());
}

void AppsFlyer::startSDK() {
    if (!initialized || started) return;
    // Set even when there is no listener: the SDK then counts as started and no conversion data is
    // looked up, and a second call does nothing.
    started = true;
    if (callbacks == nullptr) return;
    std::error_code ec;
    const auto keptPath = settings.folder / ConversionDataFile;
    // The error_code overload makes a failed check count as "no file" instead of throwing.
    if (std::filesystem::exists(keptPath, ec)) {
        std::ifstream in(keptPath);
        auto kept = nlohmann::ordered_json::parse(in, nullptr, false);
        // Content that is no JSON object falls through to the first-launch path, whose delivery
        // overwrites the file.
        if (kept.is_object()) {
            Deliver(std::move(kept), false);
            return;
        }
    }
    if (settings.conversionEndpoint.empty()) {
        if (auto sample = Sample()) Deliver(std::move(*sample), true);
        return;
    }
    // The attribution lookup is a network wait: it runs on its own thread and reports back through `post`.
    lookup = std::thread([this, endpoint = settings.conversionEndpoint, devKey = devKey,
                          id = outbox->InstallationId(), weak = std::weak_ptr<bool>(alive)] {
        std::optional<std::string> answer;
        // An exception leaving a thread's function would terminate the process, so a failed
        // request becomes an empty answer.
        try {
            httplib::Client client(endpoint);
            // The destructor joins this thread, so these limits also affect how long shutdown can
            // take.
            client.set_connection_timeout(std::chrono::seconds(2));
            client.set_read_timeout(std::chrono::seconds(2));
            // The key and endpoint are copies taken in startSDK(), so a later initSDK() does not
            // change this request.
            auto result = client.Get("/install_data/v4.0/" + settings.appId + "?device_id=" + id,
                                     httplib::Headers{{"authentication", devKey}});
            if (result && result->status == 200) answer = result->body;
        } catch (const std::exception&) {
            answer.reset();
        }
        auto deliver = [this, weak, answer = std::move(answer)] {
            if (auto token = weak.lock(); !token || !*token) return;
            if (answer) {
                auto data = nlohmann::ordered_json::parse(*answer, nullptr, false);
                if (data.is_object()) {
                    Deliver(std::move(data), true);
                    return;
                }
            }
            // Reached on a failed request, a status other than 200, or a body that is no JSON
            // object. This still counts as a first launch.
            if (auto sample = Sample()) Deliver(std::move(*sample), true);
        };
        if (settings.post) {
            settings.post(std::move(deliver));
        } else {
            deliver();
        }
    });
}

void AppsFlyer::sendEvent(const std::string& eventName,
                          const std::vector<std::pair<std::string, std::string>>& eventValues) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A name given twice keeps its last value.
    for (const auto& [name, value] : eventValues) values[name] = value;
    nlohmann::ordered_json body{{"eventName", eventName}, {"eventValue", std::move(values)}};
    // The currency is stored with the event, so a later setCurrencyCode() affects only events
    // recorded after it.
    if (!currency.empty()) body["eventCurrency"] = currency;
    outbox->Append(Service, std::move(body));
}

analytics::BatchShaper AppsFlyer::BatchShaper(std::string appId, std::string devKey) {
    return [appId = std::move(appId), devKey = std::move(devKey)](
               const std::vector<analytics::OutboxRecord>& records, const std::string& installationId) {
        std::vector<analytics::UploadRequest> requests;
        for (const auto& record : records) {
            // Each record becomes its own request. The values are dumped to text first, so
            // eventValue is a JSON string holding {"level":"3"}, not a nested object.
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
