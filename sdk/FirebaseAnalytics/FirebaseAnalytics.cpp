/*
 * Records events and user properties in the shared outbox and shapes them into Measurement
 * Protocol uploads. Both kinds share one service and are told apart by the "kind" key, which the
 * shaper reads back. The shaper walks the records in order, gathers them into a pending request,
 * and closes that request whenever the next record does not fit.
 */
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/AnalyticsOutbox/OutboxRecord.h"

#include <set>

#include <httplib.h>

namespace sdk::firebase {

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<analytics::Outbox> outbox) : outbox(std::move(outbox)) {}

void FirebaseAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    }
    outbox->Append(Service, {{"kind", "event"}, {"name", std::string(name)}, {"params", std::move(values)}});
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    outbox->Append(Service,
                   {{"kind", "user_property"}, {"name", std::string(name)}, {"value", std::string(value)}});
}

analytics::BatchShaper FirebaseAnalytics::BatchShaper(FirebaseAnalyticsSettings settings) {
    return [settings = std::move(settings)](const std::vector<analytics::OutboxRecord>& records,
                                            const std::string& installationId) {
        // Both settings are percent-encoded, because a character such as & would otherwise end the
        // parameter early.
        const std::string path =
            "/mp/collect?measurement_id=" + httplib::detail::encode_query_param(settings.measurementId) +
            "&api_secret=" + httplib::detail::encode_query_param(settings.apiSecret);
        std::vector<analytics::UploadRequest> requests;
        nlohmann::ordered_json events = nlohmann::ordered_json::array();
        nlohmann::ordered_json properties = nlohmann::ordered_json::object();
        auto send = [&] {
            // Keeps an empty batch from producing a request.
            if (events.empty() && properties.empty()) return;
            nlohmann::ordered_json body{{"client_id", installationId}};
            if (!properties.empty()) body["user_properties"] = properties;
            body["events"] = events;
            // The replace handler swaps invalid UTF-8 for the replacement character; by default
            // dump() would throw, and the whole batch would go unshaped.
            requests.push_back(
                {path, body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), {}});
            // The lambda works on the enclosing variables by reference, so clearing them here
            // starts the next request.
            events = nlohmann::ordered_json::array();
            properties = nlohmann::ordered_json::object();
        };
        for (const auto& record : records) {
            const auto& body = record.body;
            // For level=1, an event, then level=2, the first request carries level 1 with the
            // event and the second carries level 2.
            if (body.value("kind", "") == "user_property") {
                const std::string name = body.value("name", "");
                // One value per name and request: a second setting goes in the next request, in order.
                if (properties.contains(name)) send();
                properties[name] = {{"value", body.value("value", "")}, {"record_id", record.id}};
            } else {
                // The protocol takes at most 25 events per request.
                if (events.size() == 25) send();
                // A copy, since the records are const and the record's id is added to the
                // parameters.
                nlohmann::ordered_json params = body.value("params", nlohmann::ordered_json::object());
                params["record_id"] = record.id;
                events.push_back({{"name", body.value("name", "")},
                                  {"timestamp_micros", record.timeMicros},
                                  {"params", std::move(params)}});
            }
        }
        // Sends the remainder: of 30 events, the 26th triggers a request of 25 and this call sends
        // the last 5.
        send();
        return requests;
    };
}

}  // namespace sdk::firebase
