#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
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

void WriteAndSync(const std::filesystem::path& file, std::string_view bytes, bool sync = true) {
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
    if (sync && ::fsync(fd.Get()) != 0) Fail("cannot flush", file);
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

// Flushes deferred writes to disk on its own thread, in order. Files with a flush pending are counted, so a
// write never makes such a file the backup.
class Flusher {
public:
    ~Flusher() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    void Queue(const std::filesystem::path& file) {
        std::lock_guard lock(mutex);
        ++pending[file.string()];
        queue.push_back(file);
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
        wake.notify_all();
    }
    bool Pending(const std::filesystem::path& file) {
        std::lock_guard lock(mutex);
        return pending.contains(file.string());
    }
    bool AnyPending() {
        std::lock_guard lock(mutex);
        return !pending.empty();
    }
    void Finish() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return pending.empty(); });
    }

private:
    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            // Writes come in bursts (both save slots write the same file at once): waiting for a quiet moment
            // flushes a burst once, and keeps the flush off the disk while the writer is still using it.
            for (size_t seen = 0; !stopping && seen != queue.size();) {
                seen = queue.size();
                wake.wait_for(lock, QuietTime);
            }
            std::map<std::string, int> burst;
            for (const auto& file : queue) ++burst[file.string()];
            queue.clear();
            lock.unlock();
            for (const auto& [file, writes] : burst) Flush(file);
            lock.lock();
            for (const auto& [file, writes] : burst)
                if ((pending[file] -= writes) <= 0) pending.erase(file);
            if (pending.empty()) idle.notify_all();
        }
    }

    static void Flush(const std::filesystem::path& file) {
        try {
            Step(detail::AtomicWriteStep::Flushing);
            Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
            if (fd.Get() < 0) Fail("cannot open to flush", file);
            if (::fsync(fd.Get()) != 0) Fail("cannot flush", file);
            SyncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }

    static constexpr std::chrono::milliseconds QuietTime{5};

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::filesystem::path> queue;
    std::map<std::string, int> pending;
    bool stopping = false;
    std::thread worker;
};

Flusher& Flushes() {
    static Flusher flusher;
    return flusher;
}

}  // namespace

void FinishDeferredFlushes() {
    Flushes().Finish();
}

bool DeferredFlushesPending() {
    return Flushes().AnyPending();
}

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

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, BackupMode backup,
                         Durability durability) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Fail("cannot create the folder", folder, ec.value());

    const auto temp = TempPathFor(path);
    try {
        const bool deferred = durability == Durability::Deferred;
        WriteAndSync(temp, bytes, !deferred);
        Step(detail::AtomicWriteStep::TempWritten);
        // A file whose flush is still pending may not be on the disk yet: the backup it would replace is.
        if (backup == BackupMode::ReplaceBackup && std::filesystem::exists(path, ec) &&
            !Flushes().Pending(path))
            KeepBackup(path);
        Step(detail::AtomicWriteStep::BackupKept);
        if (::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot replace", path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    Step(detail::AtomicWriteStep::Replaced);
    if (durability == Durability::Deferred) {
        Flushes().Queue(path);
    } else {
        SyncFolder(folder);
    }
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
