#pragma once
// The analytics platform of development builds: every event becomes one log line.
#include "framework/Analytics/IAnalyticsPlatform.h"

namespace corvela {

/// Writes "Debug Analytics: <color=green>Name: ('a' = '1','b' = 'x')</color>". Any thread.
class DebugLogAnalyticsPlatform final : public IAnalyticsPlatform {
public:
    const std::vector<std::string>& Tags() const override;
    void TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;

    /// The line TrackGameEvent writes.
    static std::string Line(std::string_view eventName, const AnalyticsParameters& parameters);
};

}  // namespace corvela
