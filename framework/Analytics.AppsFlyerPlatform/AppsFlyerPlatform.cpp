/*
 * Turns game events into AppsFlyer in-app events, whose values are all text. The TrackGameEvent
 * overloads build a list of name and value pairs and pass it to Send, the one place that filters
 * events by name. Purchases go straight to the SDK and so bypass that filter.
 */
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerPlatform.h"

#include <fmt/format.h>

namespace corvela {

const AppsFlyerPlatform::Values AppsFlyerPlatform::empty{};

const std::vector<std::string>& AppsFlyerPlatform::Tags() const {
    static const std::vector<std::string> tags{"af", "appsflyer"};
    return tags;
}

// The name is compared exactly, including case, so "totalseconds" would still be sent.
void AppsFlyerPlatform::Send(std::string_view eventName, const Values& values) {
    // A per-second heartbeat would flood the attribution service; it is meant for the others.
    if (eventName == "TotalSeconds") return;
    appsFlyer->sendEvent(std::string(eventName), values);
}

void AppsFlyerPlatform::TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    Values values;
    values.reserve(parameters.size());
    // Keeps the order of the parameters and any repeated names, as the target is a list and not a
    // map.
    for (const auto& [name, value] : parameters) values.emplace_back(name, ToText(value));
    Send(eventName, values);
}

void AppsFlyerPlatform::TrackGameEvent(std::string_view eventName) {
    Send(eventName, empty);
}

void AppsFlyerPlatform::TrackGameEvent(std::string_view eventName, const std::string& paramName,
                                       std::int32_t param) {
    Send(eventName, {{paramName, std::to_string(param)}});
}

void AppsFlyerPlatform::TrackGameEvent(std::string_view eventName, const std::string& paramName,
                                       const std::string& param) {
    Send(eventName, {{paramName, param}});
}

void AppsFlyerPlatform::TrackBusinessEvent(const std::string& currency, double amount,
                                           const SpendingInfo& info, const std::string& cartType,
                                           const std::string& receiptInApp,
                                           const std::string& transactionId) {
    (void)cartType;
    (void)receiptInApp;
    // The "{}" format writes the amount with a decimal point whatever the locale, so 4.99 becomes
    // "4.99" and never "4,99".
    const Values values{{"af_currency", currency},
                        {"af_revenue", fmt::format("{}", amount)},
                        {"af_quantity", "1"},
                        {"af_content_type", info.ItemType()},
                        {"af_content_id", info.ItemId()},
                        {"af_receipt_id", transactionId}};
    // The currency goes to the SDK before the event is sent, and again as a value of the event;
    // both must come from the same argument.
    appsFlyer->setCurrencyCode(currency);
    appsFlyer->sendEvent("af_purchase", values);
}

}  // namespace corvela
