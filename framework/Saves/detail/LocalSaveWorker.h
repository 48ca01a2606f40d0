#pragma once
// The save slot kept in "save.dat" in the persistent data folder, replaced crash-safely: the new file is
// written as "save.dat.tmp", the previous one is kept as "save.dat.bak" without "save.dat" ever going
// missing, and the temporary file is renamed over "save.dat"; the flushes to disk follow on the flushing
// thread (engine::Durability::Deferred). Reading falls back to the backup.
#include <filesystem>

#include "ISaveBackupReader.h"
#include "ISaveIoWorker.h"

namespace corvela {

/// ISaveIoWorker over one file; the key is ignored. Main thread (the file is the caller's to serialise).
class LocalSaveWorker final : public ISaveIoWorker, public ISaveBackupReader {
public:
    /// The save file's name in the persistent data folder.
    static constexpr const char* FileName = "save.dat";

    /// "save.dat" in the running engine's persistent data folder (std::logic_error without an engine).
    LocalSaveWorker();
    /// The slot kept in `filename`.
    explicit LocalSaveWorker(std::filesystem::path filename);

    /// The file's bytes; the backup's when the file is missing or unreadable; none when neither exists.
    engine::Task<std::optional<std::vector<std::uint8_t>>> Read(std::optional<std::string> key) override;
    /// The backup's bytes only; the next write then keeps that backup.
    engine::Task<std::optional<std::vector<std::uint8_t>>> ReadBackup(
        std::optional<std::string> key) override;
    void ConfirmReadable() override;
    /// Replaces the file as described above; false (with an error log) when that fails, the previous file
    /// staying in place.
    engine::Task<bool> Write(std::span<const std::uint8_t> data, std::optional<std::string> key) override;

    /// The save file.
    const std::filesystem::path& Filename() const { return filename; }

private:
    std::filesystem::path filename;
    // Whether the current file is known to be good: confirmed by the reader, or written by us. An
    // unconfirmed file (empty, damaged, a folder, never read) must not replace the backup: that could lose
    // the only usable copy.
    bool currentIsGood = false;
    // Read() handed out the backup's bytes: confirming them says nothing about the current file.
    bool readFromBackup = false;
};

}  // namespace corvela
