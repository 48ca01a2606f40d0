#pragma once
// Where the remote-config stand-in fetches from, and how long it waits.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace sdk::firebase {

/// Creation description of a `FirebaseRemoteConfig`.
struct RemoteConfigSettings {
    /// "https://host:port/path" (the server's certificate is checked), or "http://..." to a loopback host
    /// only; its response is a JSON object key -> value.
    std::string endpoint;
    /// Longest wait for the connection.
    std::chrono::milliseconds connectTimeout{5000};
    /// Longest wait for each read (and write) on the connection.
    std::chrono::milliseconds readTimeout{10000};
    /// Longest time a whole request may take, however the server trickles its answer.
    std::chrono::milliseconds totalTimeout{10000};
    /// Largest answer taken; a longer one fails the fetch.
    std::size_t maxBodyBytes = 16u << 20;
    /// Deepest nesting of arrays and objects taken in an answer.
    int maxDepth = 64;
    /// Time source of the cache expiration; null means the steady clock (tests pass their own).
    std::function<std::chrono::steady_clock::time_point()> clock;
};

}  // namespace sdk::firebase
