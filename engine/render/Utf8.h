#pragma once
// UTF-8 decoding for text drawing and measuring.
#include <string>
#include <string_view>

namespace engine {

/// The code points of `text`. Malformed input (stray continuation bytes, truncated or overlong
/// sequences, surrogates, values above U+10FFFF) becomes U+FFFD per bad sequence, never a crash.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
