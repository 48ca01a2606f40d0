#pragma once
// The config cache as the saver and the config commands see it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "CacheSave.h"
#include "Config.h"

namespace corvela {

/// Last accepted config per key, updated through the replacement rules. Main thread only.
class IConfigCache {
public:
    virtual ~IConfigCache() = default;
    /// The kept value, replaced first by a fresh one when the rules say so; throws when neither the
    /// cache nor the source has the key.
    virtual std::string GetOrUpdateConfig(std::string_view key, bool useMultiConfig) = 0;
    /// Throws (the reason) when a value cannot be used.
    using ValueCheck = std::function<void(std::string_view value)>;
    /// GetOrUpdateConfig() for values that must pass `check`: a fresh value that fails it is refused (never
    /// stored), a kept one that fails it is dropped; each refusal is logged with the key and the reason.
    /// The value returned is the last one `check` accepted; throws when no candidate passes. A refused
    /// fresh value is not taken by later lookups of this run either.
    virtual std::string GetOrUpdateCheckedConfig(std::string_view key, bool useMultiConfig,
                                                 const ValueCheck& check) = 0;
    /// The kept config, or the fetched one (then stored) when the key is not cached; none when neither.
    virtual std::optional<Config> GetConfig(std::string_view key, bool useMultiConfig) = 0;
    /// Takes `save` in as the whole content of the cache (the stored form goes into memory).
    virtual void Serialize(CacheSave save) = 0;
    /// A snapshot of the cache in its stored form, in map order.
    virtual CacheSave Deserialize() const = 0;
};

}  // namespace corvela
