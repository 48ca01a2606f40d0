/*
 * Reads and writes the local save file and its backup. Two flags link the calls: readFromBackup
 * tells whether the bytes last read came from the backup, and currentIsGood tells whether the main
 * file is known to be readable. Write uses the second to choose whether the current file may
 * replace the backup, so that a damaged file does not push out the last good copy. The returned
 * tasks are already completed.
 */
#include "framework/Saves/detail/LocalSaveWorker.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/AtomicFile.h"

namespace corvela {

namespace {

std::vector<std::uint8_t> ToBytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

// Needs a current engine, since the default path lies in the application's persistent data folder;
// the other constructor takes the path as it is.
LocalSaveWorker::LocalSaveWorker()
    : filename(engine::Engine::RequireCurrent("LocalSaveWorker").GetApplication().PersistentDataPath() /
               FileName) {}

LocalSaveWorker::LocalSaveWorker(std::filesystem::path filename) : filename(std::move(filename)) {}

engine::Task<std::optional<std::vector<std::uint8_t>>> LocalSaveWorker::Read(std::optional<std::string>) {
    using Result = std::optional<std::vector<std::uint8_t>>;
    auto file = engine::ReadFileWithBackup(filename);
    // Saves follow a read: the first one then finds its temporary files made, as every later one does.
    engine::PrepareDeferredWrites(filename, file ? file->bytes.size() : 0);
    if (!file) return engine::Task<Result>::FromResult(Result());
    // Kept for ConfirmReadable: bytes that came from the backup prove nothing about the main file.
    readFromBackup = file->fromBackup;
    if (file->fromBackup) {
        engine::Log::WarningF("<color=yellow>{} is missing or unreadable, reading its backup</color>",
                              filename.filename().string());
    }
    return engine::Task<Result>::FromResult(Result(ToBytes(file->bytes)));
}

engine::Task<std::optional<std::vector<std::uint8_t>>> LocalSaveWorker::ReadBackup(
    std::optional<std::string>) {
    using Result = std::optional<std::vector<std::uint8_t>>;
    std::ifstream in(engine::BackupPathFor(filename), std::ios::binary);
    if (!in) return engine::Task<Result>::FromResult(Result());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return engine::Task<Result>::FromResult(Result());
    // From here until a write succeeds, the main file counts as doubtful and Write keeps the
    // backup it finds.
    currentIsGood = false;
    readFromBackup = true;
    return engine::Task<Result>::FromResult(Result(std::move(bytes)));
}

void LocalSaveWorker::ConfirmReadable() {
    // Called once the bytes read have proved usable, which vouches for the main file only if they
    // came from it.
    if (!readFromBackup) currentIsGood = true;
}

// A failure is logged and returned as false. The flags change only after a successful write, so a
// retry uses the same backup mode.
engine::Task<bool> LocalSaveWorker::Write(std::span<const std::uint8_t> data, std::optional<std::string>) {
    try {
        if (filename.empty()) throw std::invalid_argument("destinationFileName is null");
        const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
        // The disk flushes run on the flushing thread: the main thread only writes and renames.
        engine::WriteFileAtomically(
            filename, bytes,
            currentIsGood ? engine::BackupMode::ReplaceBackup : engine::BackupMode::KeepBackup,
            engine::Durability::Deferred);
        currentIsGood = true;
        readFromBackup = false;
        return engine::Task<bool>::FromResult(true);
    } catch (const std::exception& error) {
        engine::Log::ErrorF("Could not write save file {}: {}", filename.string(), error.what());
        return engine::Task<bool>::FromResult(false);
    }
}

}  // namespace corvela
