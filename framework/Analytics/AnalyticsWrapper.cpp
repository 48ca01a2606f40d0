/*
 * Forwards an event with text parameters to Firebase in the caller's order, without tags or
 * platform routing. A missing service throws before anything is built, and no exception is caught
 * here.
 */
#include "framework/Analytics/AnalyticsWrapper.h"

#include <stdexcept>

namespace corvela {

void AnalyticsWrapper::SendEvent(const std::string& eventName, const Parameters& parameters) {
    if (!analytics) {
        throw std::logic_error(
            "AnalyticsWrapper has no analytics service; bind sdk::firebase::FirebaseAnalytics");
    }
    std::vector<sdk::firebase::Parameter> values;
    values.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        values.push_back({name, value});
    }
    analytics->LogEvent(eventName, values);
}

}  // namespace corvela
