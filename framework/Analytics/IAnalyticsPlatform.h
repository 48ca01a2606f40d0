#pragma once
// One analytics destination: an adapter to an outside analytics service, or the debug log.
#include <string>
#include <string_view>
#include <vector>

#include "framework/Analytics/AnalyticsParameters.h"

namespace corvela {

class IAnalyticsPlatform {
public:
    virtual ~IAnalyticsPlatform() = default;
    /// The names this platform answers to; an event tagged with any of them reaches it. Fixed for the run.
    virtual const std::vector<std::string>& Tags() const = 0;
    /// Delivers one event. Main thread; may throw (the router logs it and goes on).
    virtual void TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) = 0;
};

}  // namespace corvela
