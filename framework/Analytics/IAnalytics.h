#pragma once
// The one service game code reports analytics events to.
#include <string_view>

#include "framework/Analytics/AnalyticsParameters.h"

namespace corvela {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    /// Delivers the event to every platform the tag names (an empty tag: to all). Main thread; never throws
    /// because of a platform.
    virtual void TrackGameEventWithTag(std::string_view tag, std::string_view eventName,
                                       const AnalyticsParameters& parameters) = 0;
};

}  // namespace corvela
