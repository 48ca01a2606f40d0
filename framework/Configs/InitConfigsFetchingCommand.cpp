/*
 * The local fetch must finish first, since its pairs become the remote fetcher's defaults before
 * that fetch starts.
 */
#include "framework/Configs/InitConfigsFetchingCommand.h"

namespace corvela {

engine::Task<> InitConfigsFetchingCommand::Execute() {
    cacheSaver->Load();
    localFetcher->StartFetching();
    localFetcher->Wait();
    remoteFetcher->SetDefault(localFetcher->GetAllConfigPairs());
    remoteFetcher->StartFetching();
    co_return;
}

}  // namespace corvela
