#pragma once
// Start-up step: loads the config cache, reads the packaged configs and starts the remote fetch.
#include <memory>

#include "detail/ICacheSaver.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"
#include "framework/Configs/FetcherOrigin.h"
#include "framework/Configs/IConfigFetcher.h"

namespace corvela {

/// Loads "cache.dat", fetches the local configs (blocking until their fetch-over step has run), seeds the
/// remote fetcher with them and starts the remote fetch without waiting for it. Main thread.
class InitConfigsFetchingCommand final : public Command {
public:
    static auto Inject() {
        return engine::di::Members(
            engine::di::Id(&InitConfigsFetchingCommand::localFetcher, FetcherId(FetcherOrigin::Local)),
            engine::di::Id(&InitConfigsFetchingCommand::remoteFetcher, FetcherId(FetcherOrigin::Remote)),
            &InitConfigsFetchingCommand::cacheSaver);
    }

    /// Completes at once; an error in any step fails the command with that error.
    engine::Task<> Execute() override;

private:
    std::shared_ptr<IConfigFetcher> localFetcher;
    std::shared_ptr<IConfigFetcher> remoteFetcher;
    std::shared_ptr<ICacheSaver> cacheSaver;
};

}  // namespace corvela
