/*
 * Fetches a JSON object over http or https and serves its members as key and text pairs. A call to
 * Fetch runs Request, which checks the endpoint, reads the body under a size limit while a second
 * thread watches the deadline, and passes the body to ParseAnswer. The result waits in a fetched
 * set until Activate copies it to the active set that the getters read. Three mutexes split the
 * work: one serializes fetches, one guards the sets, and one guards the cancel and completion
 * flags shared with the watching thread. Failures detected here leave as RemoteConfigError, and
 * Fetch changes the sets after Request has returned normally.
 */
#include "sdk/FirebaseRemoteConfig/FirebaseRemoteConfig.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>
#include <unordered_set>

namespace sdk::firebase {

namespace {

std::mutex defaultMutex;
// Guarded by defaultMutex. Callers receive their own shared_ptr, so replacing the default does not
// destroy an instance that someone still uses.
std::shared_ptr<FirebaseRemoteConfig> defaultInstance;

struct Endpoint {
    std::string schemeHostPort;
    std::string path;
};

/// A name of this machine: "localhost", "[::1]" or an IPv4 address in 127.0.0.0/8 (a name that merely
/// begins with "127." is not one).
bool IsLoopbackHost(const std::string& host) {
    in_addr address{};
    return host == "localhost" || host == "[::1]" ||
           (::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127);
}

Endpoint ParseEndpoint(const std::string& url) {
    if (url.empty())
        throw RemoteConfigError(RemoteConfigErrorCode::NoEndpoint, "No remote config endpoint is configured");
    const auto schemeEnd = url.find("://");
    const std::string scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidEndpoint,
                                "Remote config endpoint must be an http or https URL: \"" + url + "\"");
    }
    const auto pathStart = url.find('/', schemeEnd + 3);
    Endpoint endpoint{url.substr(0, pathStart), pathStart == std::string::npos ? "/" : url.substr(pathStart)};
    if (endpoint.schemeHostPort.size() <= schemeEnd + 3) {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidEndpoint,
                                "Remote config endpoint has no host: \"" + url + "\"");
    }
    const std::string authority = endpoint.schemeHostPort.substr(schemeEnd + 3);
    // A bracketed IPv6 address contains colons itself, so it is cut after its "]" instead:
    // "[::1]:8080" gives "[::1]", while "localhost:8080" gives "localhost".
    const std::string host = authority.front() == '[' ? authority.substr(0, authority.find(']') + 1)
                                                      : authority.substr(0, authority.find(':'));
    // Values from the network decide what the game runs: they must come from a server that proved who it
    // is. Plain http is for a server on this machine (development and tests).
    if (scheme == "http" && !IsLoopbackHost(host)) {
        throw RemoteConfigError(
            RemoteConfigErrorCode::InvalidEndpoint,
            "Remote config endpoint must use https (http only to this machine): \"" + url + "\"");
    }
    return endpoint;
}

/// Records the members of the answer's top-level object in the server's order and refuses nesting deeper
/// than `maxDepth`, before anything recursive (rendering a value back to text) could exhaust the stack.
class TopLevelKeys final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TopLevelKeys(int maxDepth) : maxDepth(maxDepth) {}

    std::vector<std::string> keys;

    // Returning true tells the parser to go on. Scalar values need no handling, since this pass
    // looks at keys and depth alone.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t& name) override {
        // Depth is 1 directly inside the outermost container. For {"a":{"b":1}} this records "a"
        // at depth 1 and skips "b" at depth 2.
        if (depth == 1) keys.push_back(name);
        return true;
    }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    // Throwing here means sax_parse does not return on malformed text, so its result needs no
    // check. The library also reports numbers too large for a double through this callback, and
    // they become InvalidResponse as well.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidResponse,
                                std::string("Remote config answer is not JSON: ") + error.what());
    }

private:
    bool Enter() {
        // The limit is inclusive: with maxDepth 64 the 64th open array or object is accepted and
        // the 65th throws.
        if (++depth > maxDepth) {
            throw RemoteConfigError(RemoteConfigErrorCode::InvalidResponse,
                                    "Remote config answer is nested deeper than " + std::to_string(maxDepth));
        }
        return true;
    }
    bool Leave() {
        --depth;
        return true;
    }

    int maxDepth;
    int depth = 0;
};

/// The key -> text pairs of a remote answer, in the server's order (the first of repeated keys decides the
/// place, the last the value). The document is held in a sorted map: an insertion-ordered one looks every
/// key up linearly, which made large answers take quadratic time.
std::vector<std::pair<std::string, std::string>> ParseAnswer(const std::string& body, int maxDepth) {
    using Json = nlohmann::json;
    TopLevelKeys order(maxDepth);
    // This pass must come before the document is built, because it enforces the depth limit and
    // collects the key order that the sorted map loses.
    Json::sax_parse(body, &order);
    Json document;
    try {
        document = Json::parse(body);
    } catch (const Json::parse_error& error) {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidResponse,
                                std::string("Remote config answer is not JSON: ") + error.what());
    }
    if (!document.is_object()) {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidResponse,
                                "Remote config answer is not a JSON object");
    }
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(document.size());
    std::unordered_set<std::string> taken;
    for (auto& key : order.keys) {
        // For {"a":1,"b":2,"a":3} the recorded keys are a, b, a, and the document holds a = 3. The
        // second "a" is skipped here, giving a = "3", then b = "2". Activate relies on the keys
        // being unique.
        if (!taken.insert(key).second) continue;
        const Json& value = document.at(key);
        // Values are texts; anything else the server sends is handed out as its JSON text.
        values.emplace_back(std::move(key), value.is_string()
                                                ? value.get<std::string>()
                                                : value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return values;
}

// Splits a duration into the two numbers that httplib's timeout setters take: 2500 ms is 2500000
// microseconds, so it becomes 2 seconds and 500000 microseconds.
template <class Duration>
std::pair<time_t, time_t> SecondsAndMicros(Duration duration) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    return {static_cast<time_t>(micros / 1000000), static_cast<time_t>(micros % 1000000)};
}

}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig(RemoteConfigSettings settings) : settings(std::move(settings)) {}

void FirebaseRemoteConfig::InitializeDefault(RemoteConfigSettings settings) {
    // Built before the lock is taken, so the mutex is held just for the swap.
    auto instance = std::make_shared<FirebaseRemoteConfig>(std::move(settings));
    std::lock_guard lock(defaultMutex);
    defaultInstance = std::move(instance);
}

std::shared_ptr<FirebaseRemoteConfig> FirebaseRemoteConfig::DefaultInstance() {
    std::lock_guard lock(defaultMutex);
    if (!defaultInstance) {
        throw RemoteConfigError(RemoteConfigErrorCode::NotInitialized,
                                "Firebase Remote Config is not initialized");
    }
    return defaultInstance;
}

// Fetch calls this while holding stateMutex, which is not recursive. A clock supplied in the
// settings must therefore not call back into methods of the same object that take that mutex.
std::chrono::steady_clock::time_point FirebaseRemoteConfig::Now() const {
    return settings.clock ? settings.clock() : std::chrono::steady_clock::now();
}

// Runs with fetchMutex held by Fetch, so a single requestOver flag is enough for the one request
// in flight. It must be called without stateMutex, as it blocks on the network.
FirebaseRemoteConfig::Values FirebaseRemoteConfig::Request() {
    // The endpoint is checked on each request, so a missing or malformed one surfaces as an
    // exception from Fetch and not at construction.
    const Endpoint endpoint = ParseEndpoint(settings.endpoint);
    httplib::Client client(endpoint.schemeHostPort);
    if (!client.is_valid()) {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidEndpoint,
                                "Remote config endpoint is not usable: \"" + settings.endpoint + "\"");
    }
    client.enable_server_certificate_verification(true);
    const auto total = settings.totalTimeout;
    // No single wait may be longer than the whole request is allowed to take, so each timeout is
    // capped by the total.
    auto [connectSeconds, connectMicros] = SecondsAndMicros(std::min(settings.connectTimeout, total));
    auto [readSeconds, readMicros] = SecondsAndMicros(std::min(settings.readTimeout, total));
    client.set_connection_timeout(connectSeconds, connectMicros);
    client.set_read_timeout(readSeconds, readMicros);
    client.set_write_timeout(readSeconds, readMicros);

    {
        std::lock_guard lock(cancelMutex);
        // Nothing resets cancelRequested, so after CancelFetches each later request ends here,
        // before a connection is made.
        if (cancelRequested) {
            throw RemoteConfigError(RemoteConfigErrorCode::Network, "Remote config fetch cancelled");
        }
        // The previous request left this flag true. Without the reset the watching thread would
        // return at once and the total time would not be enforced.
        requestOver = false;
    }
    // Per-read timeouts do not bound a server that trickles its answer: past the total time (or on
    // cancellation) the client is stopped, which ends its blocking reads.
    bool timedOut = false;
    // The thread holds references to the local client and timedOut, so it must be joined before
    // this function leaves by any path.
    std::thread watch([this, &client, &timedOut, total] {
        std::unique_lock lock(cancelMutex);
        // wait_for returns the predicate's value: true with requestOver set means the request
        // finished, true without it means cancellation, and false means the total time ran out.
        if (cancelled.wait_for(lock, total, [this] { return requestOver || cancelRequested; }) &&
            requestOver) {
            return;
        }
        timedOut = !cancelRequested;
        // A stop before the connection exists has nothing to end yet, so it is repeated until the end.
        while (!requestOver) {
            client.stop();
            // Waiting releases cancelMutex, which lets the requesting thread set requestOver and
            // end this loop.
            cancelled.wait_for(lock, std::chrono::milliseconds(20), [this] { return requestOver; });
        }
    });
    std::string body;
    bool tooLarge = false;
    httplib::Result result{nullptr, httplib::Error::Unknown};
    try {
        result = client.Get(endpoint.path, [&](const char* data, size_t length) {
            // Checked before appending, so body never grows past the limit. With a limit of 10 and
            // 8 bytes held, a chunk of 2 is taken and a chunk of 3 is refused; returning false
            // aborts the transfer.
            if (body.size() + length > settings.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
    } catch (...) {
        {
            // The exception path needs the same shutdown as the normal one: destroying a thread
            // that is still joinable would terminate the process.
            std::lock_guard lock(cancelMutex);
            requestOver = true;
        }
        cancelled.notify_all();
        watch.join();
        throw;
    }
    bool wasCancelled = false;
    {
        std::lock_guard lock(cancelMutex);
        requestOver = true;
        // Copied under the lock because CancelFetches may set the flag at any moment. A
        // cancellation seen here discards even an answer that has fully arrived.
        wasCancelled = cancelRequested;
    }
    cancelled.notify_all();
    watch.join();

    // Size, cancellation and timeout are tested before the result, because each of them breaks the
    // transfer and would otherwise be reported as a general connection failure. After the join,
    // timedOut can be read without the lock.
    if (tooLarge) {
        throw RemoteConfigError(
            RemoteConfigErrorCode::InvalidResponse,
            "Remote config answer is larger than " + std::to_string(settings.maxBodyBytes) + " bytes");
    }
    if (wasCancelled) {
        throw RemoteConfigError(RemoteConfigErrorCode::Network, "Remote config fetch cancelled");
    }
    if (timedOut) {
        throw RemoteConfigError(RemoteConfigErrorCode::Network,
                                "Remote config fetch from " + settings.endpoint +
                                    " did not complete within " + std::to_string(total.count()) + " ms");
    }
    if (!result) {
        throw RemoteConfigError(RemoteConfigErrorCode::Network,
                                "Remote config fetch from " + settings.endpoint +
                                    " failed: " + httplib::to_string(result.error()));
    }
    // httplib does not follow redirects unless told to, so a 302 is reported here too.
    if (result->status != 200) {
        throw RemoteConfigError(RemoteConfigErrorCode::ServerError,
                                "Remote config server answered " + std::to_string(result->status));
    }
    return ParseAnswer(body, settings.maxDepth);
}

void FirebaseRemoteConfig::Fetch(std::chrono::seconds cacheExpiration) {
    // A caller that waited here while another fetch succeeded then sees the new lastFetch and may
    // return without a request of its own.
    std::lock_guard fetchLock(fetchMutex);
    {
        std::lock_guard lock(stateMutex);
        // The comparison is strict: with an expiration of 60 s, a call after 59 s uses the cache
        // and one after 60 s sends a request. An expiration of zero does not use the cache.
        if (lastFetch && Now() - *lastFetch < cacheExpiration) {
            return;
        }
        // Counted before the request runs, so an attempt that fails is included.
        ++requestCount;
    }
    // If this throws, lastFetch stays as it was, so a failure does not start a new cache period.
    // Readers are not blocked meanwhile, as stateMutex is free.
    Values values = Request();
    std::lock_guard lock(stateMutex);
    fetched = std::move(values);
    fetchedPending = true;
    lastFetch = Now();
}

bool FirebaseRemoteConfig::Activate() {
    std::lock_guard lock(stateMutex);
    if (!fetchedPending) {
        return false;
    }
    // Copied, not moved, so the fetched set stays in place. The set and its index change under one
    // lock, and the positions in the index are valid for exactly this order of active.
    active = fetched;
    activeIndex.clear();
    activeIndex.reserve(active.size());
    for (size_t i = 0; i < active.size(); ++i) {
        activeIndex.emplace(active[i].first, i);
    }
    fetchedPending = false;
    return true;
}

std::vector<std::string> FirebaseRemoteConfig::GetKeysByPrefix(std::string_view prefix) const {
    std::lock_guard lock(stateMutex);
    std::vector<std::string> keys;
    for (const auto& [key, value] : active) {
        // substr stops at the end of the key, so a key shorter than the prefix simply compares
        // unequal. An empty prefix matches each key.
        if (std::string_view(key).substr(0, prefix.size()) == prefix) {
            keys.push_back(key);
        }
    }
    return keys;
}

ConfigValue FirebaseRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(stateMutex);
    if (auto it = activeIndex.find(std::string(key)); it != activeIndex.end()) {
        // The text is copied out under the lock, so the caller's value survives a later Activate.
        // Source tells a key with an empty text from an absent one.
        return ConfigValue{active[it->second].second, ValueSource::Remote};
    }
    return ConfigValue{};
}

void FirebaseRemoteConfig::CancelFetches() {
    {
        // Takes cancelMutex and not fetchMutex, which the running fetch holds until its request is
        // over. Setting the flag under the lock keeps the watching thread from missing it between
        // its check and its wait.
        std::lock_guard lock(cancelMutex);
        cancelRequested = true;
    }
    cancelled.notify_all();
}

std::uint64_t FirebaseRemoteConfig::RequestCount() const {
    std::lock_guard lock(stateMutex);
    return requestCount;
}

}  // namespace sdk::firebase
