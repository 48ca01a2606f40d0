/*
 * Carries out the file replacement in terms of POSIX calls. WriteFileSafely is the driver:
 * WriteDurably produces the temp file, KeepBackup preserves the current content, a rename switches
 * the names, and SyncFolder flushes the directory entry. Failed steps go through Fail, which turns
 * the errno value into a std::system_error. ReadWholeFile serves callers and also the copying path
 * of KeepBackup.
 */
#include "framework/Configs/detail/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace corvela::detail {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// Owns one file descriptor and closes it on every exit, including exceptions; a negative value
// means there is nothing to close.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

// write may accept fewer bytes than asked, so the loop advances by what was taken; a call
// interrupted by a signal is repeated.
void WriteAll(int fd, const std::uint8_t* data, size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot write", path, errno);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void WriteDurably(const std::filesystem::path& path, const std::uint8_t* data, size_t size) {
    // O_TRUNC discards whatever an interrupted earlier write left under this name.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        Fail("Cannot create", path, errno);
    }
    WriteAll(fd.Get(), data, size, path);
    if (::fsync(fd.Get()) != 0) {
        Fail("Cannot flush", path, errno);
    }
    // Closed by hand so that an error is reported, which the destructor would ignore. Release
    // gives up ownership first, preventing a second close.
    if (::close(fd.Release()) != 0) {
        Fail("Cannot close", path, errno);
    }
}

void SyncFolder(const std::filesystem::path& file) {
    auto folder = file.parent_path();
    // A bare file name has no parent part, so its folder is the current one.
    if (folder.empty()) {
        folder = ".";
    }
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        Fail("Cannot open folder", folder, errno);
    }
    // Some file systems cannot flush a folder; the rename itself has still happened.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        Fail("Cannot flush folder", folder, errno);
    }
}

// A hard link gives the current content a second name. The later rename only repoints `path`, so
// the backup keeps the old bytes. link refuses an existing target, hence the unlink first.
void KeepBackup(const std::filesystem::path& path) {
    const auto backup = BackupPathOf(path);
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        Fail("Cannot remove", backup, errno);
    }
    if (::link(path.c_str(), backup.c_str()) == 0) {
        return;
    }
    // These codes mean a link is not possible here and lead to the copy; other errors are fatal.
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK) {
        Fail("Cannot back up to", backup, errno);
    }
    // No hard links here: copy, so F still never goes missing.
    auto content = ReadWholeFile(path);
    // The file disappeared after the caller's check, so there is nothing to back up.
    if (!content) {
        return;
    }
    const auto staging = std::filesystem::path(backup.string() + ".tmp");
    WriteDurably(staging, content->data(), content->size());
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        Fail("Cannot rename to", backup, errno);
    }
}

}  // namespace

// Stays in the same folder as the target, because rename cannot cross file systems.
std::filesystem::path TempPathOf(const std::filesystem::path& path) {
    return path.string() + ".tmp";
}

std::filesystem::path BackupPathOf(const std::filesystem::path& path) {
    return path.string() + ".bak";
}

void WriteFileSafely(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    const auto temp = TempPathOf(path);
    try {
        WriteDurably(temp, bytes.data(), bytes.size());
        struct stat info {};
        // On a first write there is no old file (ENOENT), and the backup step is skipped.
        if (::stat(path.c_str(), &info) == 0) {
            KeepBackup(path);
        } else if (errno != ENOENT) {
            Fail("Cannot inspect", path, errno);
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            Fail("Cannot rename to", path, errno);
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Outside the try block because the temp name is already gone; an exception from here comes
    // after the new bytes are in place.
    SyncFolder(path);
}

// An empty file gives an empty vector, which differs from the nullopt for a missing one.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        Fail("Cannot open", path, errno);
    }
    std::vector<std::uint8_t> content;
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot read", path, errno);
        }
        if (got == 0) {
            break;
        }
        content.insert(content.end(), buffer, buffer + got);
    }
    return content;
}

}  // namespace corvela::detail
