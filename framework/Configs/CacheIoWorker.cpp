#include "framework/Configs/CacheIoWorker.h"

#include "engine/base/Log.h"
#include "framework/Configs/detail/SafeFile.h"

namespace corvela {

namespace {

std::optional<std::vector<std::uint8_t>> TryRead(const std::filesystem::path& path) {
    try {
        return detail::ReadWholeFile(path);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return std::nullopt;
    }
}

}  // namespace

CacheIoWorker::CacheIoWorker(const std::filesystem::path& dataFolder) : file(dataFolder / FileName) {}

std::optional<std::vector<std::uint8_t>> CacheIoWorker::Read() const {
    if (auto bytes = TryRead(file)) {
        return bytes;
    }
    return ReadBackup();
}

std::optional<std::vector<std::uint8_t>> CacheIoWorker::ReadBackup() const {
    return TryRead(detail::BackupPathOf(file));
}

bool CacheIoWorker::Write(const std::vector<std::uint8_t>& bytes) const {
    try {
        detail::WriteFileSafely(file, bytes);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return false;
    }
}

}  // namespace corvela
