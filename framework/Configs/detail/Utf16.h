#pragma once
// UTF-8 <-> UTF-16 little-endian, as the cache file stores its text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvela::detail {

/// Encodes valid UTF-8 as UTF-16LE without a byte-order mark; throws `std::invalid_argument` on
/// malformed UTF-8.
std::vector<std::uint8_t> EncodeUtf16Le(std::string_view utf8);

/// Decodes UTF-16LE (a leading byte-order mark is skipped) to UTF-8; throws `std::invalid_argument` on an
/// odd byte count or an unpaired surrogate.
std::string DecodeUtf16Le(const std::vector<std::uint8_t>& bytes);

}  // namespace corvela::detail
