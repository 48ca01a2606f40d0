#pragma once
// Reports applied config values that belong to an A/B test straight to the analytics service.
#include <memory>

#include "detail/IConfigAnalyticsRouter.h"
#include "detail/IConfigCache.h"
#include "detail/IMetaExtractor.h"
#include "engine/di/Inject.h"
#include "framework/Analytics/IAnalyticsWrapper.h"

namespace corvela {

/// Sends "ab_test_config_applied" (config_name, ab_test_name, variant) when the applied value's meta names
/// a test. The meta comes from the config cache, else from the applied text itself. Main thread.
class ConfigAnalyticsRouter final : public IConfigAnalyticsRouter {
public:
    /// The event's name.
    static constexpr const char* EventName = "ab_test_config_applied";

    static auto Inject() {
        return engine::di::Members(&ConfigAnalyticsRouter::metaExtractor, &ConfigAnalyticsRouter::configCache,
                                   &ConfigAnalyticsRouter::analyticsWrapper);
    }

    ConfigAnalyticsRouter() = default;
    ConfigAnalyticsRouter(std::shared_ptr<IMetaExtractor> metaExtractor,
                          std::shared_ptr<IConfigCache> configCache,
                          std::shared_ptr<IAnalyticsWrapper> analyticsWrapper);

    /// Errors of the analytics service are not caught here.
    void SendEventAboutAppliedConfig(std::string_view key, bool useMultiConfig,
                                     std::string_view config) override;

private:
    std::shared_ptr<IMetaExtractor> metaExtractor;
    std::shared_ptr<IConfigCache> configCache;
    std::shared_ptr<IAnalyticsWrapper> analyticsWrapper;
};

}  // namespace corvela
