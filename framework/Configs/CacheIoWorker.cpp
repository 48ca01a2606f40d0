/*
 * Reads and writes the cache file with a backup beside it. Two flags carry knowledge between
 * calls: whether the last read went to the backup, and whether the current file is known to be
 * good. Callers read, call ConfirmReadable once the bytes prove usable, and Write then chooses the
 * backup mode from that.
 */
#include "framework/Configs/CacheIoWorker.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

namespace corvela {

namespace {

std::optional<std::vector<std::uint8_t>> TryRead(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing file is normal and gives no log entry, unlike one that exists but cannot be read.
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // Opening a directory as a stream can succeed on some platforms, hence the second test.
    if (!in || !std::filesystem::is_regular_file(path, ec)) {
        engine::Log::Error("Cannot read " + path.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        engine::Log::Error("Cannot read " + path.string());
        return std::nullopt;
    }
    // An empty file yields an empty vector, not nullopt, so Read does not turn to the backup for
    // it.
    return bytes;
}

}  // namespace

CacheIoWorker::CacheIoWorker(const std::filesystem::path& dataFolder) : file(dataFolder / FileName) {}

std::optional<std::vector<std::uint8_t>> CacheIoWorker::Read() const {
    readFromBackup = false;
    if (auto bytes = TryRead(file)) {
        return bytes;
    }
    readFromBackup = true;
    return TryRead(engine::BackupPathFor(file));
}

std::optional<std::vector<std::uint8_t>> CacheIoWorker::ReadBackup() const {
    // Withdraws any earlier confirmation, so the next Write runs in KeepBackup mode.
    currentIsGood = false;
    readFromBackup = true;
    return TryRead(engine::BackupPathFor(file));
}

void CacheIoWorker::ConfirmReadable() const {
    // Bytes that came from the backup say nothing about the current file.
    if (!readFromBackup) {
        currentIsGood = true;
    }
}

bool CacheIoWorker::Write(const std::vector<std::uint8_t>& bytes) const {
    try {
        std::error_code ec;
        // The data folder is the app's to make; writing into a missing one means something else is wrong.
        if (!std::filesystem::is_directory(file.parent_path(), ec)) {
            throw std::runtime_error("Cannot write " + file.string() + ": its folder does not exist");
        }
        engine::WriteFileAtomically(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            currentIsGood ? engine::BackupMode::ReplaceBackup : engine::BackupMode::KeepBackup);
        // The file now holds the bytes just written, so the next Write may replace the backup
        // without another read.
        currentIsGood = true;
        readFromBackup = false;
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return false;
    }
}

}  // namespace corvela
