#include "framework/Configs/ApplyFetchedConfigsCommand.h"

#include <exception>

#include "engine/async/Timers.h"
#include "engine/base/Log.h"
#include "framework/AsyncTools/AsyncTools.h"

namespace corvela {

engine::Task<> ApplyFetchedConfigsCommand::Execute() {
    // The fetch may end on a worker thread; filling belongs to the thread that started the command.
    engine::SynchronizationContext* context = engine::SynchronizationContext::Current();
    bool loaded = false;
    try {
        engine::Task<> delay = engine::Delay(FetchTimeoutMilliseconds);
        engine::Task<> wait = remoteFetcher->WaitFor(delay);
        co_await wait;
        AsyncTools::Wait back = AsyncTools::GetAwaiter(context);
        co_await back;
        loaded = remoteFetcher->IsLoaded();
        const auto configurables = configurableProvider->Configurables();
        for (const auto& configurable : configurables) {
            configTypeFiller->Fill(*configurable);
        }
    } catch (...) {
        engine::Log::Exception(std::current_exception());
    }
    UpdateCache(loaded, remoteFetcher, configCache, cacheSaver, context).Forget();
}

engine::Task<> ApplyFetchedConfigsCommand::UpdateCache(bool loaded, std::shared_ptr<IConfigFetcher> remoteFetcher,
                                                      std::shared_ptr<IConfigCache> configCache,
                                                      std::shared_ptr<ICacheSaver> cacheSaver,
                                                      engine::SynchronizationContext* context) {
    if (!loaded) {
        engine::Task<> fetching = remoteFetcher->WaitFetching();
        co_await fetching;
        AsyncTools::Wait back = AsyncTools::GetAwaiter(context);
        co_await back;
        const auto keys = remoteFetcher->ServiceWrapper()->GetKeys("");
        for (const auto& key : keys) {
            configCache->GetOrUpdateConfig(key, false);
        }
    }
    cacheSaver->Save();
}

}  // namespace corvela
