#pragma once
// Where the remote-config stand-in fetches from, and how long it waits.
#include <chrono>
#include <functional>
#include <string>

namespace sdk::firebase {

/// Creation description of a `FirebaseRemoteConfig`.
struct RemoteConfigSettings {
    /// "http://host:port/path" or "https://host:port/path"; its response is a JSON object key -> value.
    std::string endpoint;
    /// Longest wait for the connection.
    std::chrono::milliseconds connectTimeout{5000};
    /// Longest wait for each read (and write) on the connection.
    std::chrono::milliseconds readTimeout{10000};
    /// Time source of the cache expiration; null means the steady clock (tests pass their own).
    std::function<std::chrono::steady_clock::time_point()> clock;
};

}  // namespace sdk::firebase
