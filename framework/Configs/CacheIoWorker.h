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
    /// Says that what Read() returned decoded correctly. Until then (or until a write succeeded) the
    /// current file is not trusted and a write leaves the backup as it is: the backup only ever holds a
    /// version that read back correctly.
    void ConfirmReadable() const;
    /// Replaces the file, keeping the previous one as backup when it is trusted; false (and an error log)
    /// on failure.
    bool Write(const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path file;
    mutable bool currentIsGood = false;
    mutable bool readFromBackup = false;
};

}  // namespace corvela
