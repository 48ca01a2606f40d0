#pragma once
// Bytes kept in a file between runs, checked when read back: a torn, damaged or foreign file reads as none.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// A kept file is a header (`magic`, the caller's `tag`, length, checksum) and then the bytes. Readers never
/// see half a file: writes go beside it and are renamed over. Any thread; one writer per file at a time.
class KeptFile {
public:
    using Magic = std::array<char, 8>;

    /// The bytes `file` holds when Write left it with the same `magic` and `tag` and it is intact; nothing
    /// when it is missing, damaged, longer than `maxBytes` or written for another tag.
    static std::optional<std::vector<unsigned char>> Read(const std::filesystem::path& file,
                                                          const Magic& magic, std::uint64_t tag,
                                                          std::size_t maxBytes);
    /// Keeps `bytes` in `file`, creating its folder. Returns false, leaving the old file and no partial one,
    /// when the folder cannot be written.
    static bool Write(const std::filesystem::path& file, const Magic& magic, std::uint64_t tag,
                      std::span<const unsigned char> bytes);
};

}  // namespace engine
