#pragma once
// A config source driven through one fetch: seeded with defaults, started once, waited for, then read.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "detail/IConfigProvider.h"
#include "engine/async/Task.h"
#include "framework/Configs/IConfigServiceWrapper.h"

namespace corvela {

/// Config key/value pairs; keys as the fetcher stores them (lower-cased).
using ConfigPairs = std::vector<std::pair<std::string, std::string>>;

/// The fetch of one config source. Calling order: `SetDefault` (optional), `StartFetching`, then `WaitFor`,
/// `Wait` or `WaitFetching`; lookups once the fetch is over or its wait timed out.
class IConfigFetcher : public IConfigProvider {
public:
    /// True once the fetch is over with values (the source's or the defaults). Any thread.
    virtual bool IsLoaded() const = 0;
    /// The source; set once, before `StartFetching`.
    virtual const std::shared_ptr<IConfigServiceWrapper>& ServiceWrapper() const = 0;
    virtual void SetServiceWrapper(std::shared_ptr<IConfigServiceWrapper> wrapper) = 0;
    /// Starts the one and only fetch. Throws when called a second time.
    virtual void StartFetching() = 0;
    /// Seeds values before the start; they answer when the fetch fails or comes too late.
    virtual void SetDefault(const ConfigPairs& pairs) = 0;
    /// Completes when the fetch is over or `delayTask` has completed, whichever comes first; on the thread
    /// that completed it (callers return to their own thread themselves).
    virtual engine::Task<> WaitFor(engine::Task<> delayTask) = 0;
    /// Blocks the calling thread until the fetch is over; rethrows a failure of the fetch-over step.
    virtual void Wait() = 0;
    /// The task of the fetch-over step.
    virtual engine::Task<> WaitFetching() = 0;
    /// A snapshot of every stored pair, in first-insertion order.
    virtual ConfigPairs GetAllConfigPairs() const = 0;
};

}  // namespace corvela
