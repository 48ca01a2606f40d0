/*
 * Forwards game events to the Facebook SDK, dropping them without queueing until the SDK is
 * initialized.
 */
#include "framework/Analytics.Facebook/FacebookPlatform.h"

namespace corvela {

const std::vector<std::string>& FacebookPlatform::Tags() const {
    static const std::vector<std::string> tags{"Facebook", "fb"};
    return tags;
}

void FacebookPlatform::TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    if (!facebook->IsInitialized()) return;
    std::vector<std::pair<std::string, sdk::facebook::Facebook::Value>> values;
    values.reserve(parameters.size());
    // Unpacks each variant so the value keeps its own type instead of becoming text; every type a
    // parameter can hold must therefore convert to the SDK's Value.
    for (const auto& [name, value] : parameters)
        std::visit([&, &name = name](const auto& v) { values.emplace_back(name, v); }, value);
    facebook->LogAppEvent(std::string(eventName), std::nullopt, values);
}

}  // namespace corvela
