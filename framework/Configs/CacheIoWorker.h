#pragma once
// Reads and writes the bytes of "cache.dat" in the persistent data folder, crash-safely.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace corvela {

/// File access for the config cache. Synchronous; main thread.
class CacheIoWorker {
public:
    /// The cache file's name inside the persistent data folder.
    static constexpr const char* FileName = "cache.dat";

    /// `dataFolder` is the app's persistent data folder; keeps only the path.
    explicit CacheIoWorker(const std::filesystem::path& dataFolder);

    /// Full path of the cache file.
    const std::filesystem::path& FilePath() const { return file; }

    /// The file's bytes; the backup's bytes when the file is missing or cannot be read; none when
    /// neither exists or can be read (read errors are logged).
    std::optional<std::vector<std::uint8_t>> Read() const;
    /// The backup's bytes only (used when the file's content turns out to be unusable).
    std::optional<std::vector<std::uint8_t>> ReadBackup() const;
    /// Replaces the file, keeping the previous one as backup; false (and an error log) on failure.
    bool Write(const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path file;
};

}  // namespace corvela
