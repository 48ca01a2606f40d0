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
#include <utility>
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
    Fd(Fd&& other) noexcept : fd(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd >= 0) ::close(fd);
            fd = other.Release();
        }
        return *this;
    }
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Get() const { return fd; }
    /// Hands the descriptor over: it is no longer closed here.
    int Release() { return std::exchange(fd, -1); }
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

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", file);
        }
        written += static_cast<size_t>(n);
    }
}

// Creates `file` holding `bytes`, open for the caller to flush and close.
Fd CreateAndWrite(const std::filesystem::path& file, std::string_view bytes) {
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
    WriteAll(fd.Get(), bytes, file);
    return fd;
}

void WriteAndSync(const std::filesystem::path& file, std::string_view bytes) {
    Fd fd = CreateAndWrite(file, bytes);
    if (::fsync(fd.Get()) != 0) Fail("cannot flush", file);
    if (fd.Close() != 0) Fail("cannot close", file);
}

// Gives an unnamed file (see Flusher::TakePrepared) the name `file`; false when that is not possible here.
bool Name(int unnamed, const std::filesystem::path& file) {
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    const auto link = [&] {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    if (link()) return true;
    // A temporary file a crash left behind is overwritten, as creating it by name would.
    if (errno != EEXIST || ::unlink(file.c_str()) != 0) return false;
    return link();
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
//
// After a flush it also makes the next writes' temporary files ahead: unnamed files in the file's folder
// (O_TMPFILE) with room for a little more than the last write already allocated. The writer's thread then
// only fills one and names it (Name above). Creating the file is then off that thread, and so is the block
// allocation a rename would otherwise force: ext4 writes out a file's delayed-allocation data inside a
// rename that replaces another file, which costs that thread about as much as everything else a write does
// together. A crash before the file is named leaves nothing behind.
class Flusher {
public:
    ~Flusher() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        for (auto& [file, fds] : prepared)
            for (const int fd : fds) ::close(fd);
    }

    /// Queues the flush of `file`, just replaced with `size` bytes; `fd` (or -1) is open on the new file and
    /// is closed here.
    void Queue(const std::filesystem::path& file, int fd, std::size_t size) {
        bool wakeWorker = false;
        {
            std::lock_guard lock(mutex);
            ++pending[file.string()];
            queue.push_back({file, fd, size});
            wakeWorker = Start();
        }
        if (wakeWorker) wake.notify_one();
    }
    /// Removes `name` (a spare name of a replaced file) with the next burst.
    void Drop(const std::filesystem::path& name) {
        bool wakeWorker = false;
        {
            std::lock_guard lock(mutex);
            drops.push_back(name);
            wakeWorker = Start();
        }
        if (wakeWorker) wake.notify_one();
    }
    /// Has the temporary files of the coming writes of `file` (about `size` bytes) made now.
    void Expect(const std::filesystem::path& file, std::size_t size) {
        bool wakeWorker = false;
        {
            std::lock_guard lock(mutex);
            expected[file.string()] = size;
            wakeWorker = Start();
        }
        if (wakeWorker) wake.notify_one();
    }
    /// An unnamed temporary file made ahead in the folder of `file`, or -1.
    int TakePrepared(const std::filesystem::path& file) {
        std::lock_guard lock(mutex);
        const auto found = prepared.find(file.string());
        if (found == prepared.end() || found->second.empty()) return -1;
        const int fd = found->second.back();
        found->second.pop_back();
        return fd;
    }
    /// Closes what was prepared for `file` (it could not be named there).
    void DiscardPrepared(const std::filesystem::path& file) {
        std::vector<int> fds;
        {
            std::lock_guard lock(mutex);
            if (auto found = prepared.find(file.string()); found != prepared.end()) fds.swap(found->second);
        }
        for (const int fd : fds) ::close(fd);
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
        return !Idle();
    }
    void Finish() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return Idle(); });
    }

private:
    struct Written {
        std::filesystem::path file;
        int fd;
        std::size_t size;
    };
    // What a burst does for one file: flush its newest version, close the older ones, prepare the next
    // (only the last when nothing was written, just expected).
    struct Burst {
        int writes = 0;
        int newest = -1;
        std::size_t size = 0;
        std::vector<int> replaced;
        std::size_t missing = 0;  // temporary files to prepare
        std::vector<int> made;
    };

    bool Idle() const { return pending.empty() && drops.empty() && expected.empty() && !working; }
    std::size_t Queued() const { return queue.size() + drops.size() + expected.size(); }

    // Called with the mutex held: starts the thread on first use, and says whether it sleeps and must be
    // woken. The writer's thread wakes it only then, and after letting go of the mutex: a save queues several
    // names, and waking the thread for each, into a mutex still held, cost the writer a system call or two
    // each time. What comes while the thread waits for a quiet moment is seen when that wait times out.
    bool Start() {
        if (!worker.joinable()) worker = std::thread([this] { Run(); });
        const bool wakeWorker = sleeping;
        sleeping = false;  // one wake-up is enough
        return wakeWorker;
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            sleeping = true;
            wake.wait(lock, [this] { return stopping || Queued() > 0; });
            sleeping = false;
            if (Queued() == 0) return;
            // Writes come in bursts (a save's files, saves of consecutive frames): waiting for a quiet moment
            // flushes a burst once, and keeps the flush off the disk while the writer is still using it.
            for (size_t seen = 0; !stopping && seen != Queued();) {
                seen = Queued();
                wake.wait_for(lock, QuietTime);
            }
            working = true;
            std::map<std::string, Burst> burst;
            for (const auto& written : queue) {
                auto& entry = burst[written.file.string()];
                ++entry.writes;
                if (entry.newest >= 0) entry.replaced.push_back(entry.newest);
                entry.newest = written.fd;
                entry.size = written.size;
            }
            queue.clear();
            for (const auto& [file, size] : expected) {
                auto& entry = burst[file];
                if (entry.writes == 0) entry.size = size;
            }
            expected.clear();
            std::vector<std::filesystem::path> dropping;
            dropping.swap(drops);
            lock.unlock();
            for (auto& [file, entry] : burst) {
                if (entry.writes == 0) continue;
                Flush(file, entry.newest);
                for (const int fd : entry.replaced) ::close(fd);
                if (entry.newest >= 0) ::close(entry.newest);
            }
            lock.lock();
            for (const auto& [file, entry] : burst)
                if (entry.writes > 0 && (pending[file] -= entry.writes) <= 0) pending.erase(file);
            if (!stopping) PlanPreparing(burst);
            lock.unlock();
            for (const auto& name : dropping) ::unlink(name.c_str());
            for (auto& [file, entry] : burst) MakeTemporaryFiles(file, entry);
            lock.lock();
            for (auto& [file, entry] : burst) {
                auto& fds = prepared[file];
                fds.insert(fds.end(), entry.made.begin(), entry.made.end());
            }
            working = false;
            if (Idle()) idle.notify_all();
        }
    }

    // With the mutex held: how many temporary files each file of the burst lacks. Files written longer ago
    // give theirs up, so a process that writes many files does not keep open files for all of them.
    void PlanPreparing(std::map<std::string, Burst>& burst) {
        for (auto& [file, entry] : burst) {
            const auto have = prepared.contains(file) ? prepared[file].size() : 0;
            entry.missing = have < PreparedPerFile ? PreparedPerFile - have : 0;
        }
        std::vector<int> closing;
        for (auto it = prepared.begin(); it != prepared.end() && prepared.size() > PreparedFiles;) {
            if (burst.contains(it->first)) {
                ++it;
                continue;
            }
            closing.insert(closing.end(), it->second.begin(), it->second.end());
            it = prepared.erase(it);
        }
        for (const int fd : closing) ::close(fd);
    }

    static void MakeTemporaryFiles(const std::filesystem::path& file, Burst& entry) {
        if (entry.missing == 0 || !Nameable()) return;
        const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        // Room for the last size and a quarter more, in whole blocks: a save grows slowly.
        constexpr off_t Block = 4096;
        const off_t room = (static_cast<off_t>(entry.size + entry.size / 4) / Block + 1) * Block;
        for (std::size_t i = 0; i < entry.missing; ++i) {
            const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) return;  // not offered by this file system: writes create their file by name
            // Without the room (no fallocate here) the file still serves; its blocks are allocated later.
            ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, room);
            entry.made.push_back(fd);
        }
    }

    // Unnamed files are named through /proc.
    static bool Nameable() {
        static const bool nameable = ::access("/proc/self/fd", F_OK) == 0;
        return nameable;
    }

    static void Flush(const std::filesystem::path& file, int newest) {
        try {
            Step(detail::AtomicWriteStep::Flushing);
            Fd opened(newest >= 0 ? -1 : ::open(file.c_str(), O_RDONLY | O_CLOEXEC));
            const int fd = newest >= 0 ? newest : opened.Get();
            if (fd < 0) Fail("cannot open to flush", file);
            if (::fsync(fd) != 0) Fail("cannot flush", file);
            SyncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }

    static constexpr std::chrono::milliseconds QuietTime{5};
    // A save writes its file twice in a row, and saves of consecutive frames may come before the flush of
    // the earlier one has made new files: with two, about a third of such writes found none.
    static constexpr std::size_t PreparedPerFile = 4;
    static constexpr std::size_t PreparedFiles = 4;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Written> queue;
    std::map<std::string, int> pending;
    std::vector<std::filesystem::path> drops;
    std::map<std::string, std::size_t> expected;  // files to make temporary files for, and their size
    std::map<std::string, std::vector<int>> prepared;
    std::set<std::string> replaced;
    bool working = false;  // a burst is being flushed
    bool stopping = false;
    bool sleeping = false;  // waiting for work, not for a quiet moment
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

void PrepareDeferredWrites(const std::filesystem::path& path, std::size_t size) {
    Flushes().Expect(path, size);
}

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
    const bool deferred = durability == Durability::Deferred;
    Fd written(deferred ? Flushes().TakePrepared(path) : -1);
    try {
        if (written.Get() >= 0) {
            WriteAll(written.Get(), bytes, temp);
            if (!Name(written.Get(), temp)) {
                // Somewhere unnamed files cannot be named after all (the folder went away, say).
                written.Close();
                Flushes().DiscardPrepared(path);
            }
        }
        if (written.Get() < 0) {
            written = CreateAndWrite(temp, bytes);
            if (!deferred) {
                if (::fsync(written.Get()) != 0) Fail("cannot flush", temp);
                if (written.Close() != 0) Fail("cannot close", temp);
            }
        }
        Step(detail::AtomicWriteStep::TempWritten);
        // A writer that does not wait for the disk does not wait for freeing replaced files either.
        const Rename rename = deferred ? RenameFreeingLater : PlainRename;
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
    if (deferred) {
        // The flushing thread flushes and closes the file through this descriptor.
        Flushes().Queue(path, written.Release(), bytes.size());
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
