/*
 * Converts text between UTF-8 and little-endian UTF-16 by way of single code points. One direction
 * decodes a UTF-8 sequence, checks it and writes one or two 16-bit units; the other joins units
 * into code points and writes their UTF-8 bytes. Malformed input either throws or becomes U+FFFD,
 * after which decoding picks up again, so in Replace mode a bad piece never stops the rest.
 */
#include "engine/base/Utf16.h"

#include <stdexcept>
#include <utility>

namespace engine {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Low byte first. Only the low 16 bits are written, so code points from 0x10000 up must be split
// into surrogates by the caller.
void Put16(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
}

void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// The code point of the sequence starting at `at` and its length, or length 0 when it is malformed.
std::pair<char32_t, std::size_t> ReadUtf8(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(utf8[at]);
    // The count of leading one bits gives the continuation bytes to follow; 4 marks a byte that
    // cannot start a sequence, such as a stray continuation byte.
    const std::size_t extra = lead < 0x80             ? 0
                              : (lead & 0xE0) == 0xC0 ? 1
                              : (lead & 0xF0) == 0xE0 ? 2
                              : (lead & 0xF8) == 0xF0 ? 3
                                                      : 4;
    // Must come before the loop below, which reads up to utf8[at + extra].
    if (extra == 4 || at + extra >= utf8.size()) return {0, 0};
    char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(utf8[at + k]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length. C0 80 decodes to 0, below 0x80, so this overlong
    // form is rejected.
    constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, extra + 1};
}

}  // namespace

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8, MalformedText malformed) {
    std::vector<std::uint8_t> out;
    // Upper bound: a single byte, valid or replaced, gives two bytes of output, and longer
    // sequences give fewer per input byte.
    out.reserve(utf8.size() * 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto [cp, length] = ReadUtf8(utf8, i);
        if (length == 0) {
            if (malformed == MalformedText::Throw) throw std::invalid_argument("Text is not valid UTF-8");
            Put16(out, Replacement);
            // Skips one byte, not the whole sequence, so a valid character right after the bad
            // byte is kept. A sequence cut short can therefore yield several U+FFFD.
            ++i;
            continue;
        }
        i += length;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200 give
            // DE00.
            cp -= 0x10000;
            Put16(out, 0xD800 | (cp >> 10));
            Put16(out, 0xDC00 | (cp & 0x3FF));
        } else {
            Put16(out, cp);
        }
    }
    return out;
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes, MalformedText malformed) {
    const auto bad = [&](std::string& out, const char* why) {
        if (malformed == MalformedText::Throw) throw std::invalid_argument(std::string("UTF-16 text ") + why);
        PutUtf8(out, Replacement);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + 4);
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    // In Throw mode an odd length is reported before any unit is decoded; in Replace mode the
    // leftover byte becomes one U+FFFD after the text, below.
    if (bytes.size() % 2 != 0 && malformed == MalformedText::Throw) bad(out, "has an odd number of bytes");
    std::size_t i = units > 0 && unit(0) == 0xFEFF ? 1 : 0;
    for (; i < units; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The low half is consumed only when it fits. Otherwise the next unit is examined on
            // its own, so an ordinary character after a lone high surrogate survives.
            if (i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
                PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
                ++i;
            } else {
                bad(out, i + 1 < units ? "has an unpaired surrogate" : "ends inside a surrogate pair");
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            bad(out, "has an unpaired surrogate");
        } else {
            PutUtf8(out, u);
        }
    }
    if (bytes.size() % 2 != 0) bad(out, "has an odd number of bytes");
    return out;
}

}  // namespace engine
