/*
 * Stores a block of bytes behind a header and hands it back only when every check passes. Write
 * puts header and bytes into a neighbouring partial file and renames that over the target; Read
 * tests the header first, then the length of the file, then the checksum. Failed checks and file
 * errors come back as an empty result or false.
 */
#include "engine/base/KeptFile.h"

#include <fstream>
#include <system_error>

#include "engine/base/Fnv1a.h"

namespace engine {

namespace {

// Written and read as raw memory, so the field order, sizes and the machine's byte order are part
// of the file format. Changing any of them makes existing files unreadable.
struct Header {
    KeptFile::Magic magic{};
    std::uint64_t tag = 0;
    std::uint64_t length = 0;
    std::uint64_t checksum = 0;
};

std::uint64_t Checksum(std::span<const unsigned char> bytes) {
    return Fnv1a().Bytes(bytes.data(), bytes.size()).Value();
}

}  // namespace

std::optional<std::vector<unsigned char>> KeptFile::Read(const std::filesystem::path& file,
                                                         const Magic& magic, std::uint64_t tag,
                                                         std::size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Header header;
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    // The length is checked before it sizes the buffer, so a damaged header cannot request more
    // than maxBytes. Length 0 is refused, so an empty block that was written reads back as
    // nothing.
    if (!in || header.magic != magic || header.tag != tag || header.length == 0 || header.length > maxBytes)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(header.length));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A longer file is not what was written either.
    if (!in || in.peek() != std::ifstream::traits_type::eof() || Checksum(bytes) != header.checksum)
        return std::nullopt;
    return bytes;
}

bool KeptFile::Write(const std::filesystem::path& file, const Magic& magic, std::uint64_t tag,
                     std::span<const unsigned char> bytes) {
    Header header;
    header.magic = magic;
    header.tag = tag;
    header.length = bytes.size();
    header.checksum = Checksum(bytes);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the remaining bytes, so a late failure such as a full disk shows up in
        // the test below, before the old file is replaced.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        // This overwrites ec, but the result no longer depends on it.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace engine
