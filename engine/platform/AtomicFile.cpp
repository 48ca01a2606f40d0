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
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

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

int CreateForWriting(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void WriteAndSync(const std::filesystem::path& file, std::string_view bytes, bool sync = true) {
    int created = CreateForWriting(file);
    if (created < 0 && errno == ENOENT) {
        // The folder is made on first need rather than looked up before every write.
        const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) Fail("cannot create the folder", folder, ec.value());
        created = CreateForWriting(file);
    }
    Fd fd(created);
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

// `toHasOtherName`: the caller knows that `to` names a file with another name as well.
using Rename = int (*)(const std::filesystem::path& from, const std::filesystem::path& to,
                       bool toHasOtherName);

int PlainRename(const std::filesystem::path& from, const std::filesystem::path& to, bool) {
    return ::rename(from.c_str(), to.c_str());
}

// Makes "<path>.bak" a copy of the current file, if there is one, without ever moving the file itself away.
// True when the current file now has the backup's name as well (false: no file, or it was copied).
bool KeepBackup(const std::filesystem::path& path, Rename rename) {
    const auto backup = BackupPathFor(path);
    const auto staging = std::filesystem::path(backup.string() + ".tmp");
    // Each save's file system calls are on the main thread: a staging name left over is rare, so it is
    // only removed when it is in the way.
    int result = ::link(path.c_str(), staging.c_str());
    if (result != 0 && errno == EEXIST) {
        ::unlink(staging.c_str());
        result = ::link(path.c_str(), staging.c_str());
    }
    const bool linked = result == 0;
    if (!linked) {
        if (errno == ENOENT) return false;
        // No hard links here (some file systems): copy instead.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return false;
        auto content = ReadAll(path);
        if (!content) Fail("cannot read", path);
        WriteAndSync(staging, *content);
    }
    if (rename(staging, backup, false) != 0) {
        const int error = errno;
        ::unlink(staging.c_str());
        Fail("cannot keep the backup", backup, error);
    }
    return linked;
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
        Start();
    }
    /// Removes `name` (a spare name of a replaced file) with the next burst.
    void Drop(const std::filesystem::path& name) {
        std::lock_guard lock(mutex);
        drops.push_back(name);
        ++dropsInFlight;
        Start();
    }
    bool Pending(const std::filesystem::path& file) {
        std::lock_guard lock(mutex);
        return pending.contains(file.string());
    }
    /// True the first time it is asked about `file`.
    bool FirstReplacement(const std::filesystem::path& file) {
        std::lock_guard lock(mutex);
        return replaced.insert(file.string()).second;
    }
    bool AnyPending() {
        std::lock_guard lock(mutex);
        return !pending.empty() || dropsInFlight > 0;
    }
    void Finish() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return pending.empty() && dropsInFlight == 0; });
    }

private:
    // Called with the mutex held.
    void Start() {
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
        wake.notify_all();
    }

    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty() || !drops.empty(); });
            if (queue.empty() && drops.empty()) return;
            // Writes come in bursts (a save's files, saves of consecutive frames): waiting for a quiet moment
            // flushes a burst once, and keeps the flush off the disk while the writer is still using it.
            for (size_t seen = 0; !stopping && seen != queue.size() + drops.size();) {
                seen = queue.size() + drops.size();
                wake.wait_for(lock, QuietTime);
            }
            std::map<std::string, int> burst;
            for (const auto& file : queue) ++burst[file.string()];
            queue.clear();
            std::vector<std::filesystem::path> dropping;
            dropping.swap(drops);
            lock.unlock();
            for (const auto& [file, writes] : burst) Flush(file);
            for (const auto& name : dropping) ::unlink(name.c_str());
            lock.lock();
            for (const auto& [file, writes] : burst)
                if ((pending[file] -= writes) <= 0) pending.erase(file);
            dropsInFlight -= dropping.size();
            if (pending.empty() && dropsInFlight == 0) idle.notify_all();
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
    std::vector<std::filesystem::path> drops;
    std::set<std::string> replaced;
    std::size_t dropsInFlight = 0;
    bool stopping = false;
    std::thread worker;
};

Flusher& Flushes() {
    static Flusher flusher;
    return flusher;
}

// Spare names a replaced file may take ("<name>.old", "<name>.old1", ...): a save writes its file twice in
// a row, and saves of consecutive frames come before the flushing thread has dropped the earlier ones.
constexpr int SpareNames = 4;

std::filesystem::path SpareName(const std::filesystem::path& path, int index) {
    return path.string() + ".old" + (index == 0 ? std::string() : std::to_string(index));
}

// Renaming onto a file's last name makes the kernel free that file inside rename(), which a journalling file
// system may take milliseconds over. Given a spare name first, the old file is only unnamed by the rename
// and freed when the flushing thread drops the spare name. Spare names are never anything but such files:
// one found in place (not dropped yet) is dropped too and the next one tried, and those a crash left
// behind go with the file's first replacement in this process.
int RenameFreeingLater(const std::filesystem::path& from, const std::filesystem::path& to,
                       bool toHasOtherName) {
    if (Flushes().FirstReplacement(to))
        for (int index = 0; index < SpareNames; ++index) Flushes().Drop(SpareName(to, index));
    // Linking without looking first: a missing file fails the link at once, and a file that has another
    // name already only gets one more, dropped with the rest.
    if (!toHasOtherName) {
        for (int index = 0; index < SpareNames; ++index) {
            const auto spare = SpareName(to, index);
            if (::link(to.c_str(), spare.c_str()) == 0) {
                Flushes().Drop(spare);
                break;
            }
            if (errno != EEXIST) break;
            Flushes().Drop(spare);
        }
    }
    return ::rename(from.c_str(), to.c_str());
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
    const auto temp = TempPathFor(path);
    try {
        const bool deferred = durability == Durability::Deferred;
        // A writer that does not wait for the disk does not wait for freeing replaced files either.
        const Rename rename = deferred ? RenameFreeingLater : PlainRename;
        WriteAndSync(temp, bytes, !deferred);
        Step(detail::AtomicWriteStep::TempWritten);
        // A file whose flush is still pending may not be on the disk yet: the backup it would replace is.
        const bool alsoBackup =
            backup == BackupMode::ReplaceBackup && !Flushes().Pending(path) && KeepBackup(path, rename);
        Step(detail::AtomicWriteStep::BackupKept);
        if (rename(temp, path, alsoBackup) != 0) Fail("cannot replace", path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    Step(detail::AtomicWriteStep::Replaced);
    if (durability == Durability::Deferred) {
        Flushes().Queue(path);
    } else {
        SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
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
