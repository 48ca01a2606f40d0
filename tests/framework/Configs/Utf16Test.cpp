/*
 * Checks the conversion between UTF-8 text and UTF-16 little-endian bytes: valid texts must
 * survive a round trip, and malformed input must throw in either direction.
 */
#include <gtest/gtest.h>

#include "framework/Configs/detail/Utf16.h"

using corvela::detail::DecodeUtf16Le;
using corvela::detail::EncodeUtf16Le;

TEST(Utf16, RoundTripsEveryPlane) {
    const std::string texts[] = {"",
                                 "plain",
                                 "caf\xC3\xA9",
                                 "\xE2\x82\xAC 5",
                                 "\xF0\x9F\x98\x80\xF0\x9F\x8E\xB2",
                                 std::string("nul\0inside", 10),
                                 "\xEF\xBF\xBF"};
    for (const auto& text : texts) EXPECT_EQ(DecodeUtf16Le(EncodeUtf16Le(text)), text);
    // Fixes the byte order, which a round trip alone cannot show: U+00E9 is stored as E9 00, low
    // byte first.
    EXPECT_EQ(EncodeUtf16Le("A\xC3\xA9"), (std::vector<std::uint8_t>{0x41, 0x00, 0xE9, 0x00}));
}

TEST(Utf16, RejectsMalformedInput) {
    // Covers cut-off sequences, a lone continuation byte, an overlong form, an encoded surrogate
    // and a code point above U+10FFFF.
    const std::string badUtf8[] = {"\xC3",    "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "\xE2\x82"};
    for (const auto& text : badUtf8) EXPECT_THROW(EncodeUtf16Le(text), std::invalid_argument);
    // An odd byte count, a high surrogate at the end, a low surrogate with no high one before it,
    // and a high surrogate followed by an ordinary letter.
    const std::vector<std::uint8_t> badUtf16[] = {
        {0x41}, {0x3D, 0xD8}, {0x00, 0xDE, 0x41, 0x00}, {0x3D, 0xD8, 0x41, 0x00}};
    for (const auto& bytes : badUtf16) EXPECT_THROW(DecodeUtf16Le(bytes), std::invalid_argument);
    EXPECT_EQ(DecodeUtf16Le({0xFF, 0xFE, 0x41, 0x00}), "A") << "a byte-order mark is skipped";
}
