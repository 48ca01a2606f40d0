#pragma once
// Drives one config source through its single fetch and answers lookups from what it delivered (or from
// the defaults it was seeded with).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/di/Lifecycle.h"
#include "framework/Configs/IConfigFetcher.h"

namespace corvela {

/// The fetcher of one config source. Must be owned by a std::shared_ptr (its continuations keep it
/// alive). Keys are stored lower-cased, in first-insertion order; an overwritten key keeps its place.
///
/// Threads: the fetch-over step runs on a worker thread of the shared pool once the source's task has
/// ended; the timeout step runs where the delay task completes. Whether the fetch counts as loaded or as
/// timed out is decided once (one compare-exchange): a fetch that wins stores its values and then
/// publishes `IsLoaded`; after a timeout that won, values delivered later are never stored. Lookups are
/// for the thread that waited (the main thread).
///
/// Disposed with its container, a fetcher lets a fetch that is still running end unnoticed: nothing waiting
/// on it resumes after the app's main loop and its main-thread queue are gone.
class ConfigFetcher final : public IConfigFetcher,
                            public engine::di::IDisposable,
                            public std::enable_shared_from_this<ConfigFetcher> {
public:
    explicit ConfigFetcher(std::shared_ptr<IConfigServiceWrapper> serviceWrapper = nullptr);

    bool IsLoaded() const override { return isLoaded.load(std::memory_order_acquire); }
    /// True when the timeout fired before the fetch was over.
    bool WasFetchingTimedOut() const { return outcome.load(std::memory_order_acquire) == Outcome::TimedOut; }

    const std::shared_ptr<IConfigServiceWrapper>& ServiceWrapper() const override { return serviceWrapper; }
    /// Throws `std::logic_error` once the fetch has started.
    void SetServiceWrapper(std::shared_ptr<IConfigServiceWrapper> wrapper) override;

    void StartFetching() override;
    void SetDefault(const ConfigPairs& pairs) override;
    engine::Task<> WaitFor(engine::Task<> delayTask) override;
    void Wait() override;
    engine::Task<> WaitFetching() override;

    /// The value of `key` in any case; throws `ConfigKeyNotFoundError` ("Config of KEY wasn't found.
    /// Available configs are: ...") when absent, `std::logic_error` before the fetch is over or timed out.
    std::string GetConfigOf(std::string_view key) override;
    /// Every non-blank value whose key begins with `key`, trimmed and stripped of its first and last
    /// character, joined into one "[...]" text in map order; "[]" when none.
    std::string GetMultiConfigOf(std::string_view key) override;
    ConfigPairs GetAllConfigPairs() const override { return configs; }

    /// From now on the fetch-over step does nothing and completes nothing. Waits for one that is running.
    void Dispose() override;

private:
    enum class Outcome { Undecided, Fetched, TimedOut };

    void FetchOver(const engine::Task<>& serviceTask);
    /// The timeout step; true when the wait may end now.
    bool TimeOut();
    void SetIsLoaded(bool value);
    void CheckLoaded() const;
    void CheckStarted() const;
    void Store(std::string_view key, std::string value);

    std::shared_ptr<IConfigServiceWrapper> serviceWrapper;
    // Written by StartFetching on the starting thread only; the waits read it there too.
    engine::Task<> fetchingTask;
    std::atomic<bool> wasStarted{false};
    std::atomic<bool> wasProvidedWithDefaultValues{false};
    std::atomic<bool> isLoaded{false};
    std::atomic<Outcome> outcome{Outcome::Undecided};
    // Held by the fetch-over step from start to completion, and by Dispose.
    std::mutex fetchOverMutex;
    bool disposed = false;
    // Written before the start (defaults) and by the fetch-over step before it publishes `isLoaded`.
    ConfigPairs configs;
    std::unordered_map<std::string, size_t> index;
};

}  // namespace corvela
