#pragma once
// Reads a config value from the primary source and falls back to the secondary on any failure.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "detail/IConfigAnalyticsRouter.h"
#include "detail/IConfigProvider.h"

namespace corvela {

/// Applies one key: read, hand to the action, report; the secondary source is tried when any step fails.
class BackedUpConfigApplier {
public:
    /// Which source served the last application of a key, and the text it gave (the debug panel shows it).
    struct Applied {
        bool fromPrimary = true;
        bool multiConfig = false;
        std::string value;
    };

    /// `analyticsRouter` may be null (nothing is reported then).
    BackedUpConfigApplier(std::shared_ptr<IConfigProvider> primary,
                          std::shared_ptr<IConfigProvider> secondary,
                          std::shared_ptr<IConfigAnalyticsRouter> analyticsRouter);

    const std::shared_ptr<IConfigProvider>& Primary() const { return primary; }
    const std::shared_ptr<IConfigProvider>& Secondary() const { return secondary; }
    const std::shared_ptr<IConfigAnalyticsRouter>& AnalyticsRouter() const { return analyticsRouter; }

    /// Reads `key` (all keys with that prefix when `useMultiConfig`) and calls `action` with the text; an
    /// action that throws refuses the text. A primary that is the config cache offers its fresh and its
    /// kept value in turn (see IConfigCache::GetOrUpdateCheckedConfig). Logs each failing source; rethrows
    /// the secondary's error when both fail.
    void ApplyConfigOf(std::string_view key, const std::function<void(std::string_view)>& action,
                       bool useMultiConfig);

    /// Every key applied so far, with its latest application.
    const std::map<std::string, Applied, std::less<>>& AppliedConfigs() const { return applied; }

private:
    void ApplyFrom(IConfigProvider& source, std::string_view key,
                   const std::function<void(std::string_view)>& action, bool useMultiConfig, bool isPrimary);

    std::shared_ptr<IConfigProvider> primary;
    std::shared_ptr<IConfigProvider> secondary;
    std::shared_ptr<IConfigAnalyticsRouter> analyticsRouter;
    std::map<std::string, Applied, std::less<>> applied;
};

}  // namespace corvela
