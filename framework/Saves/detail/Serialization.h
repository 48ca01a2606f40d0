#pragma once
// The process-wide serialization versions, read once from the version asset on first use.
#include <cstdint>
#include <filesystem>

namespace corvela {

/// Current and minimum serialization versions. Process-wide and fixed once read; thread-safe.
class Serialization {
public:
    /// Where the version asset's JSON file is; call at start-up, before the first save is made or read.
    /// Without it (or when the file is missing) the asset's defaults are used. Throws std::logic_error once
    /// the versions have been read.
    static void SetAssetPath(std::filesystem::path file);
    /// SetAssetPath, or false (changing nothing) once the versions have been read.
    static bool TrySetAssetPath(std::filesystem::path file);
    /// The version new saves are written with.
    static std::int32_t CurrentVersion();
    /// The oldest version that is still read.
    static std::int32_t MinimumVersion();
};

}  // namespace corvela
