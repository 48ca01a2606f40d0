#include "sdk/FirebaseRemoteConfig/FirebaseRemoteConfig.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace sdk::firebase {

namespace {

std::mutex defaultMutex;
std::shared_ptr<FirebaseRemoteConfig> defaultInstance;

struct Endpoint {
    std::string schemeHostPort;
    std::string path;
};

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
    return endpoint;
}

template <class Duration>
std::pair<time_t, time_t> SecondsAndMicros(Duration duration) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    return {static_cast<time_t>(micros / 1000000), static_cast<time_t>(micros % 1000000)};
}

}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig(RemoteConfigSettings settings) : settings(std::move(settings)) {}

void FirebaseRemoteConfig::InitializeDefault(RemoteConfigSettings settings) {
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

std::chrono::steady_clock::time_point FirebaseRemoteConfig::Now() const {
    return settings.clock ? settings.clock() : std::chrono::steady_clock::now();
}

FirebaseRemoteConfig::Values FirebaseRemoteConfig::Request() const {
    const Endpoint endpoint = ParseEndpoint(settings.endpoint);
    httplib::Client client(endpoint.schemeHostPort);
    if (!client.is_valid()) {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidEndpoint,
                                "Remote config endpoint is not usable: \"" + settings.endpoint + "\"");
    }
    auto [connectSeconds, connectMicros] = SecondsAndMicros(settings.connectTimeout);
    auto [readSeconds, readMicros] = SecondsAndMicros(settings.readTimeout);
    client.set_connection_timeout(connectSeconds, connectMicros);
    client.set_read_timeout(readSeconds, readMicros);
    client.set_write_timeout(readSeconds, readMicros);

    auto result = client.Get(endpoint.path);
    if (!result) {
        throw RemoteConfigError(RemoteConfigErrorCode::Network,
                                "Remote config fetch from " + settings.endpoint +
                                    " failed: " + httplib::to_string(result.error()));
    }
    if (result->status != 200) {
        throw RemoteConfigError(RemoteConfigErrorCode::ServerError,
                                "Remote config server answered " + std::to_string(result->status));
    }

    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(result->body);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidResponse,
                                std::string("Remote config answer is not JSON: ") + error.what());
    }
    if (!document.is_object()) {
        throw RemoteConfigError(RemoteConfigErrorCode::InvalidResponse,
                                "Remote config answer is not a JSON object");
    }
    Values values;
    values.reserve(document.size());
    for (auto item = document.begin(); item != document.end(); ++item) {
        // Values are texts; anything else the server sends is handed out as its JSON text.
        values.emplace_back(
            item.key(),
            item.value().is_string()
                ? item.value().get<std::string>()
                : item.value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    return values;
}

void FirebaseRemoteConfig::Fetch(std::chrono::seconds cacheExpiration) {
    std::lock_guard fetchLock(fetchMutex);
    {
        std::lock_guard lock(stateMutex);
        if (lastFetch && Now() - *lastFetch < cacheExpiration) {
            return;
        }
        ++requestCount;
    }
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
    active = fetched;
    fetchedPending = false;
    return true;
}

std::vector<std::string> FirebaseRemoteConfig::GetKeysByPrefix(std::string_view prefix) const {
    std::lock_guard lock(stateMutex);
    std::vector<std::string> keys;
    for (const auto& [key, value] : active) {
        if (std::string_view(key).substr(0, prefix.size()) == prefix) {
            keys.push_back(key);
        }
    }
    return keys;
}

ConfigValue FirebaseRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(stateMutex);
    for (const auto& [k, value] : active) {
        if (k == key) {
            return ConfigValue{value, ValueSource::Remote};
        }
    }
    return ConfigValue{};
}

std::uint64_t FirebaseRemoteConfig::RequestCount() const {
    std::lock_guard lock(stateMutex);
    return requestCount;
}

}  // namespace sdk::firebase
