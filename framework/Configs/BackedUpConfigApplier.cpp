/*
 * Applies a config value by trying two providers in order, with exceptions as the signal to move
 * on. ApplyConfigOf makes the attempts and decides what is logged or rethrown; ApplyFrom does the
 * work for one source and records the outcome.
 */
#include "framework/Configs/BackedUpConfigApplier.h"

#include <string>

#include "engine/base/Log.h"
#include "framework/Configs/detail/ConfigText.h"
#include "framework/Configs/detail/IConfigCache.h"

namespace corvela {

BackedUpConfigApplier::BackedUpConfigApplier(std::shared_ptr<IConfigProvider> primary,
                                             std::shared_ptr<IConfigProvider> secondary,
                                             std::shared_ptr<IConfigAnalyticsRouter> analyticsRouter)
    : primary(std::move(primary)),
      secondary(std::move(secondary)),
      analyticsRouter(std::move(analyticsRouter)) {}

void BackedUpConfigApplier::ApplyFrom(IConfigProvider& source, std::string_view key,
                                      const std::function<void(std::string_view)>& action,
                                      bool useMultiConfig, bool isPrimary) {
    std::string value;
    // The source's runtime type picks the path: a cache calls the action itself while choosing a
    // value, so the action must not be called again here.
    if (auto* cache = dynamic_cast<IConfigCache*>(&source)) {
        // The cache must hear which of its candidates the action refuses, so that a value that cannot be
        // used is never kept for later runs.
        value = cache->GetOrUpdateCheckedConfig(key, useMultiConfig, action);
    } else {
        value = useMultiConfig ? source.GetMultiConfigOf(key) : source.GetConfigOf(key);
        action(value);
    }
    // Reached only once the text was accepted, so a refused text leaves the key's earlier entry in
    // place. A later success overwrites that entry, including its source flag.
    applied.insert_or_assign(std::string(key), Applied{isPrimary, useMultiConfig, value});
    if (analyticsRouter) {
        // A throw from the router also counts as a failure of this source. On the primary attempt
        // the action then runs again with the secondary's text, so actions must tolerate repeated
        // calls.
        analyticsRouter->SendEventAboutAppliedConfig(key, useMultiConfig, value);
    }
}

void BackedUpConfigApplier::ApplyConfigOf(std::string_view key,
                                          const std::function<void(std::string_view)>& action,
                                          bool useMultiConfig) {
    try {
        ApplyFrom(*primary, key, action, useMultiConfig, true);
        return;
    } catch (...) {
        engine::Log::ErrorF("Exception while applying primary config values for key {}, mc: {}:\r\n{}", key,
                            detail::TrueFalse(useMultiConfig),
                            engine::Log::Describe(std::current_exception()));
    }
    try {
        ApplyFrom(*secondary, key, action, useMultiConfig, false);
    } catch (...) {
        // Both errors end up in the log, but the caller receives just this second one.
        engine::Log::ErrorF(
            "Exception while applying secondary (!!!) config values for key {}, mc: {}:\r\n{}", key,
            detail::TrueFalse(useMultiConfig), engine::Log::Describe(std::current_exception()));
        throw;
    }
}

}  // namespace corvela
