#include "framework/Configs/ApplyFetchedConfigsCommand.h"

#include <chrono>
#include <exception>

#include "engine/async/Timers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "framework/AsyncTools/AsyncTools.h"

namespace corvela {

namespace {

/// True when the running engine's frames advance a virtual clock (the headless runner): frames then run
/// as fast as they can, and no wait measured in frames says anything about a network.
bool FramesRunOnVirtualTime() {
    const engine::Engine* running = engine::Engine::Current();
    return running != nullptr &&
           dynamic_cast<const engine::VirtualFrameClock*>(&running->GetClock()) != nullptr;
}

}  // namespace

engine::Task<> ApplyFetchedConfigsCommand::Execute() {
    // The fetch may end on a worker thread; filling belongs to the thread that started the command.
    engine::SynchronizationContext* context = engine::SynchronizationContext::Current();
    bool loaded = false;
    try {
        engine::Task<> delay;
        if (FramesRunOnVirtualTime()) {
            // The virtual clock stands still while the remote fetch gets the real time a phone would give it;
            // when that runs out, the wait times out at once.
            const engine::Task<> fetching = remoteFetcher->WaitFetching();
            const bool over = fetching.WaitFor(std::chrono::milliseconds(FetchTimeoutMilliseconds));
            delay = over ? engine::Delay(FetchTimeoutMilliseconds) : engine::Task<>::Completed();
        } else {
            delay = engine::Delay(FetchTimeoutMilliseconds);
        }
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

engine::Task<> ApplyFetchedConfigsCommand::UpdateCache(bool loaded,
                                                       std::shared_ptr<IConfigFetcher> remoteFetcher,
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
