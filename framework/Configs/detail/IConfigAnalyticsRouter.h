#pragma once
// Reports an applied config value that belongs to an A/B test.
#include <string_view>

namespace corvela {

/// Told after every successful parse and assignment of a config value.
class IConfigAnalyticsRouter {
public:
    virtual ~IConfigAnalyticsRouter() = default;
    /// `key` as the property declares it, the multi-config flag and the value text that was applied.
    /// May throw; the applier counts that as a failure of the source that delivered the value.
    virtual void SendEventAboutAppliedConfig(std::string_view key, bool useMultiConfig,
                                             std::string_view config) = 0;
};

}  // namespace corvela
