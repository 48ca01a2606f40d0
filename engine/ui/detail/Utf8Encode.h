#pragma once
// Private to engine/ui: UTF-8 encoding of code points (decoding is the renderer's DecodeUtf8).
#include <string>

namespace engine::detail {

/// `text` as UTF-8; invalid code points (surrogates, above U+10FFFF) become U+FFFD.
std::string EncodeUtf8(const std::u32string& text);

}  // namespace engine::detail
