#pragma once
// A file mapped read-only into memory: its pages are read in as they are touched and belong to the page
// cache, so a large file of which little is used (a font's tables for the glyphs drawn) costs only those.
#include <cstddef>
#include <filesystem>
#include <span>

namespace engine::detail {

class MappedFile {
public:
    /// Maps the whole of `path`; throws std::runtime_error naming it when it cannot be opened or mapped.
    /// An empty file maps to no bytes.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const unsigned char> Bytes() const { return {data, size}; }

private:
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

}  // namespace engine::detail
