#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/platform/detail/AtomicFileFaults.h"

namespace engine {

namespace {

std::mutex faultMutex;
std::function<void(detail::AtomicWriteStep)>& Fault() {
    static std::function<void(detail::AtomicWriteStep)> fault;
    return fault;
}

void Step(detail::AtomicWriteStep step) {
    std::function<void(detail::AtomicWriteStep)> fault;
    {
        std::lock_guard lock(faultMutex);
        fault = Fault();
    }
    if (fault) fault(step);
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error = errno) {
    throw std::system_error(error, std::generic_category(),
                            "WriteFileAtomically: " + what + " " + file.string());
}

// Closes on scope exit; Close() reports the error of an explicit close.
class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Get() const { return fd; }
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

void WriteAndSync(const std::filesystem::path& file, std::string_view bytes) {
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) Fail("cannot create", file);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", file);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) Fail("cannot flush", file);
    if (fd.Close() != 0) Fail("cannot close", file);
}

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    // A folder opens as a stream that reads nothing: it is unreadable, not an empty file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

void SyncFolder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) Fail("cannot open the folder", folder);
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) Fail("cannot flush the folder", folder);
}

// Makes "<path>.bak" a copy of the current file without ever moving the file itself away.
void KeepBackup(const std::filesystem::path& path) {
    const auto backup = BackupPathFor(path);
    const auto staging = std::filesystem::path(backup.string() + ".tmp");
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) != 0) {
        // No hard links here (some file systems): copy instead.
        auto content = ReadAll(path);
        if (!content) Fail("cannot read", path);
        WriteAndSync(staging, *content);
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        ::unlink(staging.c_str());
        Fail("cannot keep the backup", backup, error);
    }
}

}  // namespace

namespace detail {
void SetAtomicWriteFault(std::function<void(AtomicWriteStep)> fault) {
    std::lock_guard lock(faultMutex);
    Fault() = std::move(fault);
}
}  // namespace detail

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    return path.string() + ".tmp";
}
std::filesystem::path BackupPathFor(const std::filesystem::path& path) {
    return path.string() + ".bak";
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, BackupMode backup) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Fail("cannot create the folder", folder, ec.value());

    const auto temp = TempPathFor(path);
    try {
        WriteAndSync(temp, bytes);
        Step(detail::AtomicWriteStep::TempWritten);
        if (backup == BackupMode::ReplaceBackup && std::filesystem::exists(path, ec)) KeepBackup(path);
        Step(detail::AtomicWriteStep::BackupKept);
        if (::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot replace", path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    Step(detail::AtomicWriteStep::Replaced);
    SyncFolder(folder);
}

std::optional<BackedUpFile> ReadFileWithBackup(const std::filesystem::path& path,
                                               const std::function<bool(std::string_view)>& accept) {
    auto usable = [&](const std::optional<std::string>& content) {
        return content && (!accept || accept(*content));
    };
    if (auto main = ReadAll(path); usable(main)) return BackedUpFile{std::move(*main), false};
    if (auto backup = ReadAll(BackupPathFor(path)); usable(backup)) {
        return BackedUpFile{std::move(*backup), true};
    }
    return std::nullopt;
}

}  // namespace engine
