#pragma once
// Start-up step: waits (bounded) for the remote configs, fills every config object, then brings the config
// cache up to date and writes it without holding up start-up.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "detail/ICacheSaver.h"
#include "detail/IConfigCache.h"
#include "detail/IConfigurableProvider.h"
#include "engine/async/SynchronizationContext.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"
#include "framework/Configs/ConfigTypeFiller.h"
#include "framework/Configs/FetcherOrigin.h"
#include "framework/Configs/IConfigFetcher.h"
#include "framework/Configs/IConfigValidator.h"

namespace corvela {

/// Waits for the remote fetch at most `FetchTimeoutMilliseconds`, fills the config objects in list order and
/// starts the detached cache update. Never fails: an error while waiting or filling is logged and leaves the
/// later objects unfilled. Runs on the main thread and comes back to it.
///
/// The wait is asynchronous and counts on the shared timers' clock. When the engine's frames run on a
/// virtual clock (headless runs), it blocks the main thread instead, for at most that long in real time:
/// frames there outpace any network, so a virtual timeout would decide the outcome by machine load.
class ApplyFetchedConfigsCommand final : public Command {
public:
    /// The longest wait for the remote configs.
    static constexpr int FetchTimeoutMilliseconds = 5000;

    static auto Inject() {
        return engine::di::Members(
            engine::di::Id(&ApplyFetchedConfigsCommand::remoteFetcher, FetcherId(FetcherOrigin::Remote)),
            &ApplyFetchedConfigsCommand::configTypeFiller, &ApplyFetchedConfigsCommand::configurableProvider,
            &ApplyFetchedConfigsCommand::cacheSaver, &ApplyFetchedConfigsCommand::configCache,
            &ApplyFetchedConfigsCommand::validators);
    }

    engine::Task<> Execute() override;

    /// A key the config objects read, and whether it is read as a multi-config.
    using ContractKey = std::pair<std::string, bool>;

    /// The cache update: saves at once when the remote configs were loaded in time; otherwise waits for the
    /// fetch-over step, comes back to `context`, refreshes the keys of `contract` and saves. Only the keys
    /// of `contract` are kept in the cache. Its failures are the returned task's (a detached run reports
    /// them as unhandled errors).
    static engine::Task<> UpdateCache(bool loaded, std::shared_ptr<IConfigFetcher> remoteFetcher,
                                      std::shared_ptr<IConfigCache> configCache,
                                      std::shared_ptr<ICacheSaver> cacheSaver,
                                      std::vector<ContractKey> contract,
                                      engine::SynchronizationContext* context);

private:
    std::shared_ptr<IConfigFetcher> remoteFetcher;
    std::shared_ptr<ConfigTypeFiller> configTypeFiller;
    std::shared_ptr<IConfigurableProvider> configurableProvider;
    std::shared_ptr<ICacheSaver> cacheSaver;
    std::shared_ptr<IConfigCache> configCache;
    std::vector<std::shared_ptr<IConfigValidator>> validators;
};

}  // namespace corvela
