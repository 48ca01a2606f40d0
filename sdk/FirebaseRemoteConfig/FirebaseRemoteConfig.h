#pragma once
// A stand-in for the Firebase Remote Config SDK: fetches a JSON object of key -> text values from a
// configured endpoint into a fetched set; activation makes that set the active one that values are read
// from. A fetch within the requested cache expiration of the last successful one serves the cached
// fetched set without a request. Calls block; callers run them on worker threads. Thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "detail/ConfigValue.h"
#include "detail/RemoteConfigError.h"
#include "sdk/FirebaseRemoteConfig/RemoteConfigSettings.h"

namespace sdk::firebase {

/// The remote-config service.
class FirebaseRemoteConfig {
public:
    explicit FirebaseRemoteConfig(RemoteConfigSettings settings);

    /// Makes the process-wide default instance (replacing an earlier one), as the real SDK's app set-up does.
    static void InitializeDefault(RemoteConfigSettings settings);
    /// The process-wide default instance; throws `RemoteConfigError` (NotInitialized) before
    /// `InitializeDefault`.
    static std::shared_ptr<FirebaseRemoteConfig> DefaultInstance();

    /// Fetches into the fetched set, unless the last successful fetch is younger than `cacheExpiration`.
    /// Throws `RemoteConfigError`; a failed fetch leaves both sets as they were.
    void Fetch(std::chrono::seconds cacheExpiration);
    /// Makes the fetched set active; true when a fetched set not yet activated was there.
    bool Activate();
    /// Keys of the active set that begin with `prefix`, in the server's order.
    std::vector<std::string> GetKeysByPrefix(std::string_view prefix) const;
    /// The active value of `key` (an empty static value when absent).
    ConfigValue GetValue(std::string_view key) const;

    /// How many requests reached the network (cached fetches do not count).
    std::uint64_t RequestCount() const;
    /// Ends a request in flight at once and makes every later fetch fail (the app is shutting down).
    /// Thread-safe.
    void CancelFetches();

private:
    using Values = std::vector<std::pair<std::string, std::string>>;
    Values Request();
    std::chrono::steady_clock::time_point Now() const;

    RemoteConfigSettings settings;
    mutable std::mutex fetchMutex;  // one fetch at a time; held across the request
    mutable std::mutex stateMutex;  // the sets; never held across the request
    Values fetched;
    bool fetchedPending = false;
    Values active;
    // Position of each key in `active`: reading every key stays linear in their number.
    std::unordered_map<std::string, size_t> activeIndex;
    std::optional<std::chrono::steady_clock::time_point> lastFetch;
    std::uint64_t requestCount = 0;
    // The request in flight is ended by stopping its client: from the deadline watch or CancelFetches.
    std::mutex cancelMutex;
    std::condition_variable cancelled;
    bool cancelRequested = false;
    bool requestOver = false;
};

}  // namespace sdk::firebase
