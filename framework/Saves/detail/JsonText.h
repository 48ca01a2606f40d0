#pragma once
// JSON text for saves: the parser keeps repeated member names (the save reader must see a second "header"
// to refuse it) and limits nesting, and the UTF-16 little-endian text form of a save is converted to UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace corvela::detail {

/// Deepest nesting of objects and arrays a save document may have.
inline constexpr int MaxSaveNesting = 100;

/// Parses one JSON value; members with the same name are all kept, in order. Throws std::runtime_error on
/// invalid text or nesting deeper than MaxSaveNesting.
nlohmann::ordered_json ParseJsonText(std::string_view utf8);

/// UTF-16 little-endian bytes as UTF-8. A leading byte-order mark is dropped; unpaired surrogates and a
/// trailing odd byte become U+FFFD, so any bytes convert.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);

/// UTF-8 text as UTF-16 little-endian bytes, without a byte-order mark; invalid sequences become U+FFFD.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8);

}  // namespace corvela::detail
