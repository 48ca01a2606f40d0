/*
 * Formats each analytics event as one line of text and writes it to the info log. Building the
 * line is separate from logging it, so the text can be had without writing anything.
 */
#include "framework/Analytics.DebugLog/DebugLogAnalyticsPlatform.h"

#include "engine/base/Log.h"

namespace corvela {

const std::vector<std::string>& DebugLogAnalyticsPlatform::Tags() const {
    static const std::vector<std::string> tags{"DebugLog", "dl"};
    return tags;
}

std::string DebugLogAnalyticsPlatform::Line(std::string_view eventName,
                                            const AnalyticsParameters& parameters) {
    std::string line = "Debug Analytics: <color=green>";
    line += eventName;
    line += ": (";
    for (size_t i = 0; i < parameters.size(); ++i) {
        // The comma goes before every pair but the first, so none trails; an event without
        // parameters ends in "()".
        if (i > 0) line += ",";
        line += "'" + parameters[i].first + "' = '" + ToText(parameters[i].second) + "'";
    }
    line += ")</color>";
    return line;
}

void DebugLogAnalyticsPlatform::TrackGameEvent(std::string_view eventName,
                                               const AnalyticsParameters& parameters) {
    engine::Log::Info(Line(eventName, parameters));
}

}  // namespace corvela
