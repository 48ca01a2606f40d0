#pragma once
// The settings asset "Settings/SerializationVersion": the version saves are written with and the oldest
// version still read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvela {

/// Settings asset with the current and minimum serialization versions (both 8 unless the asset says else).
struct SerializationVersion {
    /// The asset's resource path.
    static constexpr std::string_view ResourcePath = "Settings/SerializationVersion";

    /// The version new saves are written with.
    std::int32_t currentVersion = 8;
    /// Documents older than this are dropped when read.
    std::int32_t minimumVersion = 8;

    /// Reads the asset's JSON file ({"currentVersion": 8, "minimumVersion": 8}; a missing member keeps its
    /// default). None when the file does not exist; throws std::runtime_error when it is not such JSON.
    static std::optional<SerializationVersion> Load(const std::filesystem::path& file);

    /// The module verification's finding for the asset, or none when it is fine. At most one, checked in this
    /// order: asset missing, current below minimum, a version 0 or below.
    static std::optional<std::string> FindError(const std::optional<SerializationVersion>& asset);
};

}  // namespace corvela
