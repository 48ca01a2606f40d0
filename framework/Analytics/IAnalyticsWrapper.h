#pragma once
// A direct line to the analytics service for modules that report outside the game's analytics router.
#include <string>
#include <utility>
#include <vector>

namespace corvela {

/// Sends one event with text parameters.
class IAnalyticsWrapper {
public:
    /// Event parameters by name, in the order they are sent.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~IAnalyticsWrapper() = default;
    /// Sends `eventName` with one text parameter per entry, in order. Failures are thrown to the caller.
    virtual void SendEvent(const std::string& eventName, const Parameters& parameters) = 0;
};

}  // namespace corvela
