/*
 * Turns one routed event into the parameter list Firebase logs. Every value is a variant, so a
 * visitor picks the branch by its held type at compile time, and names and order carry over.
 */
#include "framework/Analytics.Firebase/FirebaseAnalyticsPlatform.h"

namespace corvela {

const std::vector<std::string>& FirebaseAnalyticsPlatform::Tags() const {
    static const std::vector<std::string> tags{"firebase", "fr"};
    return tags;
}

void FirebaseAnalyticsPlatform::TrackGameEvent(std::string_view eventName,
                                               const AnalyticsParameters& parameters) {
    std::vector<sdk::firebase::Parameter> values;
    values.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        std::visit(
            [&, &name = name](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Both integer widths land here, so an int32 7 goes out as an int64 7. Floats
                // likewise widen to double, which exposes their rounding: 0.1f becomes about
                // 0.1000000015.
                if constexpr (std::is_integral_v<V>) {
                    values.push_back({name, static_cast<std::int64_t>(v)});
                } else if constexpr (std::is_floating_point_v<V>) {
                    values.push_back({name, static_cast<double>(v)});
                } else {
                    values.push_back({name, v});
                }
            },
            value);
    }
    analytics->LogEvent(eventName, values);
}

}  // namespace corvela
