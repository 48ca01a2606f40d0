#pragma once
// UTF-8 <-> UTF-16 little-endian, the text form of the save and cache files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a conversion does with text that is not well formed.
enum class MalformedText {
    /// Throws std::invalid_argument.
    Throw,
    /// Puts U+FFFD in its place, so any input converts.
    Replace,
};

/// UTF-8 (overlong forms, surrogates and code points past U+10FFFF are malformed) as UTF-16LE without a
/// byte-order mark.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8,
                                        MalformedText malformed = MalformedText::Throw);

/// UTF-16LE as UTF-8; a leading byte-order mark is dropped. Unpaired surrogates and a trailing odd byte are
/// malformed.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes,
                          MalformedText malformed = MalformedText::Throw);

}  // namespace engine
