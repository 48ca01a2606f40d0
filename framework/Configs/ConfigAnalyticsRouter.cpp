/*
 * Finds the meta of an applied config value and, when it names an A/B test, sends one analytics
 * event. The cache is asked first and the applied text is parsed only if the cache has no answer.
 */
#include "framework/Configs/ConfigAnalyticsRouter.h"

#include <optional>
#include <string>

#include "engine/base/Log.h"

namespace corvela {

ConfigAnalyticsRouter::ConfigAnalyticsRouter(std::shared_ptr<IMetaExtractor> metaExtractor,
                                             std::shared_ptr<IConfigCache> configCache,
                                             std::shared_ptr<IAnalyticsWrapper> analyticsWrapper)
    : metaExtractor(std::move(metaExtractor)),
      configCache(std::move(configCache)),
      analyticsWrapper(std::move(analyticsWrapper)) {}

void ConfigAnalyticsRouter::SendEventAboutAppliedConfig(std::string_view key, bool useMultiConfig,
                                                        std::string_view config) {
    std::optional<ConfigMeta> meta;
    // The cache knows the meta even when the applied value came from a source that carries none.
    if (auto cached = configCache->GetConfig(key, useMultiConfig)) {
        meta = std::move(cached->meta);
    } else {
        // Unparsable text leaves `meta` unset, so the method logs and returns below instead of
        // throwing to the code that applied the config.
        try {
            meta = metaExtractor->SplitConfig(config).meta;
        } catch (...) {
            engine::Log::Error("Failed to parse config for analytics: " + std::string(config));
            engine::Log::Exception(std::current_exception());
        }
    }
    if (!meta) {
        engine::Log::Error("Failed to get meta for config: " + std::string(key) + "\n" + std::string(config));
        return;
    }
    // A config outside any test is a normal case, so it ends here without a log.
    if (!meta->abTestName || meta->abTestName->empty()) {
        return;
    }
    // A test without a variant is still reported, with an empty variant.
    analyticsWrapper->SendEvent(EventName, {{"config_name", std::string(key)},
                                            {"ab_test_name", *meta->abTestName},
                                            {"variant", meta->abVariant.value_or("")}});
}

}  // namespace corvela
