#pragma once
// Crash-safe file replacement, shared by the preferences store, "save.dat" and "cache.dat".
//
// WriteFileAtomically(F) writes F.tmp and flushes it to disk, keeps the current F as F.bak (a hard link,
// or a copy where links are not possible, swapped in with a rename), renames F.tmp over F and flushes the
// folder. At no moment is F missing or partly written: a crash leaves the old or the new content in F, and
// F.bak holds the version before the last completed write. ReadFileWithBackup reads F, or F.bak when F is
// missing, unreadable or rejected by the caller's check. Thread-safe for different files; writers of the
// same file must serialise themselves.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// "<path>.tmp": the temporary file of a write.
std::filesystem::path TempPathFor(const std::filesystem::path& path);
/// "<path>.bak": the previous version.
std::filesystem::path BackupPathFor(const std::filesystem::path& path);

/// Whether a write turns the current file into the backup.
enum class BackupMode {
    /// The current file becomes "<path>.bak" (the normal case).
    ReplaceBackup,
    /// "<path>.bak" stays as it is: use this after restoring from the backup because the current file is
    /// damaged, so the damaged file does not replace the good backup.
    KeepBackup,
};

/// When a write reaches the disk.
enum class Durability {
    /// The new file and its folder are flushed before WriteFileAtomically returns.
    Immediate,
    /// They are flushed on the flushing thread afterwards, so the caller's thread does not wait for the disk.
    /// Until that flush has finished the new file does not replace the backup: a power cut may cost the new
    /// file, never the backup, which then holds the last version that reached the disk. The files a write
    /// replaces are freed on that thread too: until then they keep a spare name ("<name>.old"), which a
    /// crash may leave behind and a later write removes. After a flush that thread also makes the next
    /// writes' temporary files, unnamed until a write has filled one, so the caller's thread neither creates
    /// the file nor allocates its blocks.
    Deferred,
};

/// Replaces `path` with `bytes` as described above, creating the folder when needed. Throws
/// std::system_error naming the file and the failed step; `path` is then untouched.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         BackupMode backup = BackupMode::ReplaceBackup,
                         Durability durability = Durability::Immediate);

/// Has the flushing thread make the temporary files of the coming deferred writes of `path` (about `size`
/// bytes each) now, so that the first write finds them too (and that thread running). Optional.
void PrepareDeferredWrites(const std::filesystem::path& path, std::size_t size);

/// Waits until every deferred flush has finished (at shutdown). A failed flush is logged.
void FinishDeferredFlushes();
/// True while some deferred flush, or the work that follows it, has not finished.
bool DeferredFlushesPending();

/// What ReadFileWithBackup found.
struct BackedUpFile {
    std::string bytes;
    /// True when the content came from "<path>.bak".
    bool fromBackup = false;
};

/// The content of `path`, or of "<path>.bak" when `path` is missing, unreadable or `accept` returns false
/// for it (a corrupt document); nullopt when neither is usable. `accept` may be empty (take anything).
std::optional<BackedUpFile> ReadFileWithBackup(
    const std::filesystem::path& path, const std::function<bool(std::string_view bytes)>& accept = {});

}  // namespace engine
