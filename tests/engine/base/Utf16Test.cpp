/*
 * Checks conversion between UTF-8 strings and little-endian UTF-16 byte vectors in both
 * directions. Valid text has to survive the round trip unchanged, malformed input throws by
 * default, and with MalformedText::Replace a malformed spot becomes U+FFFD while the text around
 * it is kept.
 */
#include <gtest/gtest.h>

#include "engine/base/Utf16.h"

using engine::MalformedText;
using engine::Utf16LeToUtf8;
using engine::Utf8ToUtf16Le;

TEST(Utf16, RoundTripsEveryPlane) {
    // The explicit length of 10 keeps the embedded NUL and what follows it; built from the bare
    // literal, the string would end after "nul".
    const std::string texts[] = {"",
                                 "plain",
                                 "caf\xC3\xA9",
                                 "\xE2\x82\xAC 5",
                                 "\xF0\x9F\x98\x80\xF0\x9F\x8E\xB2",
                                 std::string("nul\0inside", 10),
                                 "\xEF\xBF\xBF"};
    for (const auto& text : texts) EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(text)), text);
    EXPECT_EQ(Utf8ToUtf16Le("A\xC3\xA9"), (std::vector<std::uint8_t>{0x41, 0x00, 0xE9, 0x00}));
}

TEST(Utf16, RejectsMalformedInput) {
    const std::string badUtf8[] = {"\xC3",    "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "\xE2\x82"};
    for (const auto& text : badUtf8) EXPECT_THROW(Utf8ToUtf16Le(text), std::invalid_argument);
    // In order: half a unit, a high surrogate at the end, a low surrogate with no high one before
    // it, and a high surrogate followed by an ordinary unit.
    const std::vector<std::uint8_t> badUtf16[] = {
        {0x41}, {0x3D, 0xD8}, {0x00, 0xDE, 0x41, 0x00}, {0x3D, 0xD8, 0x41, 0x00}};
    for (const auto& bytes : badUtf16) EXPECT_THROW(Utf16LeToUtf8(bytes), std::invalid_argument);
    EXPECT_EQ(Utf16LeToUtf8(std::vector<std::uint8_t>{0xFF, 0xFE, 0x41, 0x00}), "A")
        << "a byte-order mark is skipped";
}

TEST(Utf16, ReplacingPutsOneReplacementCharacterWhereTheTextIsMalformed) {
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf8ToUtf16Le("A\xC3", MalformedText::Replace),
              (std::vector<std::uint8_t>{0x41, 0x00, 0xFD, 0xFF}));
    // Each stray continuation byte gets its own replacement, so two bad bytes give two characters,
    // not one.
    EXPECT_EQ(Utf8ToUtf16Le("\x80\x80", MalformedText::Replace),
              (std::vector<std::uint8_t>{0xFD, 0xFF, 0xFD, 0xFF}));
    // An unpaired surrogate costs only itself: D83D is replaced, and the 0041 after it is still
    // read as "A".
    const struct {
        std::vector<std::uint8_t> bytes;
        std::string text;
    } cases[] = {
        {{0x41}, fffd},
        {{0x3D, 0xD8}, fffd},
        {{0x00, 0xDE, 0x41, 0x00}, fffd + "A"},
        {{0x3D, 0xD8, 0x41, 0x00}, fffd + "A"},
        {{0x41, 0x00, 0x42}, "A" + fffd},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16LeToUtf8(c.bytes, MalformedText::Replace), c.text);
}
