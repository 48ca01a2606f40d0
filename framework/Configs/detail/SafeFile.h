#pragma once
// Crash-safe whole-file writes with a kept backup, and reads that fall back to that backup.
// Protocol for a file F: write F.tmp and flush it to disk; make F.bak a copy of the current F while F
// stays in place (a hard link when the file system allows it); rename F.tmp over F (atomic); flush the
// folder. A crash at any point leaves F (old or new) readable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace corvela::detail {

/// `path` + ".tmp".
std::filesystem::path TempPathOf(const std::filesystem::path& path);
/// `path` + ".bak".
std::filesystem::path BackupPathOf(const std::filesystem::path& path);

/// Replaces `path` with `bytes` by the protocol above. Throws `std::system_error` naming the failed step;
/// on failure the previous content of `path` is still in place.
void WriteFileSafely(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

/// The whole content of `path`; none when the file does not exist. Throws `std::system_error` when it
/// exists but cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

}  // namespace corvela::detail
