#pragma once
// 64-bit FNV-1a: a small, stable hash for content keys and checksums (not for security). Its values are
// stored (the golden state hash, cached program names), so they must never change.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a {
public:
    Fnv1a& Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3ull;
        return *this;
    }
    Fnv1a& Bytes(std::string_view bytes) { return Bytes(bytes.data(), bytes.size()); }
    /// The text and then its length, so "ab" + "c" and "a" + "bc" differ.
    Fnv1a& Text(std::string_view text) {
        Bytes(text);
        const std::uint64_t size = text.size();
        return Bytes(&size, sizeof size);
    }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
};

}  // namespace engine
