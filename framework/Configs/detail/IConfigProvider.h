#pragma once
// The read side of every config source (fetchers, the config cache): value texts by key.
#include <string>
#include <string_view>

namespace corvela {

/// A source of config value texts. Lookups may throw (a missing key raises `ConfigKeyNotFoundError`).
class IConfigProvider {
public:
    virtual ~IConfigProvider() = default;
    /// The value text stored under `key`.
    virtual std::string GetConfigOf(std::string_view key) = 0;
    /// All values whose keys begin with `key`, each a JSON array, joined into one JSON array text.
    virtual std::string GetMultiConfigOf(std::string_view key) = 0;
};

}  // namespace corvela
