#include "framework/Configs/ApplyFetchedConfigsCommand.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/async/Timers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/Configs/ConfigClassDescriptor.h"
#include "framework/Configs/detail/ConfigText.h"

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
    std::vector<ContractKey> contract;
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
        configTypeFiller->SetValidators(validators);
        for (const auto& configurable : configurables) {
            for (const auto& property : configurable->ConfigDescriptor().Properties())
                contract.emplace_back(property.Key(), property.Descriptor().IsMultiConfig);
            configTypeFiller->Fill(*configurable);
        }
    } catch (...) {
        engine::Log::Exception(std::current_exception());
    }
    UpdateCache(loaded, remoteFetcher, configCache, cacheSaver, std::move(contract), context).Forget();
}

engine::Task<> ApplyFetchedConfigsCommand::UpdateCache(bool loaded,
                                                       std::shared_ptr<IConfigFetcher> remoteFetcher,
                                                       std::shared_ptr<IConfigCache> configCache,
                                                       std::shared_ptr<ICacheSaver> cacheSaver,
                                                       std::vector<ContractKey> contract,
                                                       engine::SynchronizationContext* context) {
    if (!loaded) {
        engine::Task<> fetching = remoteFetcher->WaitFetching();
        co_await fetching;
        AsyncTools::Wait back = AsyncTools::GetAwaiter(context);
        co_await back;
        // Late values are taken under the same rules, for the keys the config objects read; they are checked
        // when the next start fills with them.
        const auto keys = remoteFetcher->ServiceWrapper()->GetKeys("");
        std::vector<bool> known(contract.size(), false);
        for (const auto& key : keys) {
            const std::string lower = detail::ToLowerInvariant(key);
            for (size_t i = 0; i < contract.size(); ++i)
                if (contract[i].second ? lower.starts_with(contract[i].first) : lower == contract[i].first)
                    known[i] = true;
        }
        for (size_t i = 0; i < contract.size(); ++i) {
            if (!known[i]) continue;
            try {
                configCache->GetOrUpdateConfig(contract[i].first, contract[i].second);
            } catch (...) {
                // A key with nothing usable (every value refused) keeps what the cache holds.
                engine::Log::Exception(std::current_exception());
            }
        }
    }
    // Keys no config object reads would only grow the file and every later start-up.
    CacheSave kept = configCache->Deserialize();
    std::erase_if(kept.configs, [&contract](const auto& entry) {
        return std::none_of(contract.begin(), contract.end(),
                            [&entry](const ContractKey& key) { return key.first == entry.first; });
    });
    configCache->Serialize(std::move(kept));
    cacheSaver->Save();
}

}  // namespace corvela
