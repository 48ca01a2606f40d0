#pragma once
// The settings asset that switches the config cache on as the primary source of typed configs.
#include <filesystem>
#include <optional>

namespace corvela {

/// Cache switch, loaded from the resource "CacheSettings" (`CacheSettings.json` in the resources folder).
class CacheSettings {
public:
    /// Resource path of the asset.
    static constexpr const char* ResourcePath = "CacheSettings";

    CacheSettings() = default;
    explicit CacheSettings(bool isCacheEnabled) : isCacheEnabled(isCacheEnabled) {}

    /// True when typed configs read through the cache first.
    bool IsCacheEnabled() const { return isCacheEnabled; }

    /// The asset under `resourcesRoot`; none (and an error log) when it is missing or malformed.
    static std::optional<CacheSettings> Load(const std::filesystem::path& resourcesRoot);

private:
    bool isCacheEnabled = false;
};

}  // namespace corvela
