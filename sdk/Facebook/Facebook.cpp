/*
 * Records app events in the shared outbox and shapes a batch of them into a single upload.
 * LogAppEvent() stores the name, the parameters and an optional value, and the function from
 * BatchShaper() later reads the same keys back, so the two must change together. Initialization
 * affects only IsInitialized() and the access token; events are recorded without it.
 */
#include "sdk/Facebook/Facebook.h"

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"

namespace sdk::facebook {

Facebook::Facebook(std::shared_ptr<analytics::Outbox> outbox, FacebookStandInSettings settings)
    : outbox(std::move(outbox)), settings(std::move(settings)) {}

void Facebook::Init(std::function<void()> onInitComplete) {
    auto complete = [this, onInitComplete = std::move(onInitComplete)] {
        // Set before the callback runs, so the callback already sees the outcome. With an empty
        // app id the callback still runs, but the SDK stays uninitialized.
        initialized = HasValidAppId();
        if (onInitComplete) onInitComplete();
    };
    if (settings.post) {
        settings.post(std::move(complete));
    } else {
        complete();
    }
}

void Facebook::ActivateApp() {
    LogAppEvent("fb_mobile_activate_app", std::nullopt, {});
}

std::optional<AccessToken> Facebook::CurrentAccessToken() const {
    // A logged-in user in the settings is reported only once initialization has succeeded.
    if (!initialized || !settings.loggedInUserId) return std::nullopt;
    return AccessToken{*settings.loggedInUserId};
}

void Facebook::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                           const std::vector<std::pair<std::string, Value>>& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // Visiting the variant stores each value under its own JSON type, so numbers stay numbers.
    for (const auto& [name, value] : parameters)
        std::visit([&values, &key = name](const auto& v) { values[key] = v; }, value);
    nlohmann::ordered_json body{{"_eventName", eventName}, {"params", std::move(values)}};
    // Tests whether a value was given, not what it is: 0 is written, and only an absent value
    // leaves the key out.
    if (valueToSum) body["_valueToSum"] = *valueToSum;
    outbox->Append(Service, std::move(body));
}

analytics::BatchShaper Facebook::BatchShaper(std::string appId) {
    return [appId = std::move(appId)](const std::vector<analytics::OutboxRecord>& records,
                                      const std::string& installationId) {
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        for (const auto& record : records) {
            // The time goes out in whole seconds, so 1500999999 micros becomes 1500.
            nlohmann::ordered_json event{{"_eventName", record.body.value("_eventName", "")},
                                         {"_logTime", record.timeMicros / 1000000},
                                         {"_eventId", record.id}};
            if (record.body.contains("_valueToSum")) event["_valueToSum"] = record.body["_valueToSum"];
            const auto params = record.body.value("params", nlohmann::ordered_json::object());
            // Parameters are stored nested under "params" but uploaded beside the event's own
            // fields.
            for (const auto& [name, value] : params.items()) event[name] = value;
            events.push_back(std::move(event));
        }
        nlohmann::ordered_json body{{"event", "CUSTOM_APP_EVENTS"},
                                    {"advertiser_tracking_enabled", 0},
                                    {"application_tracking_enabled", 1},
                                    {"anon_id", installationId},
                                    {"custom_events", std::move(events)}};
        return std::vector<analytics::UploadRequest>{{"/" + appId + "/activities", body.dump(), {}}};
    };
}

}  // namespace sdk::facebook
