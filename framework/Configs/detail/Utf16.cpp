/*
 * Converts between UTF-8 and little-endian UTF-16 bytes by way of single code points.
 * EncodeUtf16Le decodes and checks each UTF-8 sequence and emits one or two 16-bit units through
 * Put16; DecodeUtf16Le joins the units and emits UTF-8 through PutUtf8. Malformed input throws
 * std::invalid_argument in both directions, with no replacement characters.
 */
#include "framework/Configs/detail/Utf16.h"

#include <stdexcept>

namespace corvela::detail {

namespace {

// Low byte first: 0x20AC is stored as AC 20.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
}

// Picks the shortest form for the code point, for example 0xE9 becomes C3 A9. It checks nothing
// itself; the decoder passes no lone surrogates.
void PutUtf8(std::string& out, std::uint32_t cp) {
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

[[noreturn]] void BadUtf8() {
    throw std::invalid_argument("Text is not valid UTF-8");
}

}  // namespace

std::vector<std::uint8_t> EncodeUtf16Le(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    // An upper bound: ASCII doubles in size, and longer sequences need no more than that.
    out.reserve(utf8.size() * 2);
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        std::uint32_t cp = 0;
        size_t extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            BadUtf8();
        }
        // The last continuation byte would lie past the end, so the text is cut inside a
        // character.
        if (i + extra >= utf8.size() && extra > 0) {
            BadUtf8();
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                BadUtf8();
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms (C0 80 would give 0, below the two-byte minimum of 0x80), values
        // above the Unicode limit, and encoded surrogates.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            BadUtf8();
        }
        if (cp >= 0x10000) {
            // Above 0xFFFF a surrogate pair is needed: 0x1F600 leaves 0xF600, which splits into
            // D83D and DE00.
            cp -= 0x10000;
            Put16(out, 0xD800 | (cp >> 10));
            Put16(out, 0xDC00 | (cp & 0x3FF));
        } else {
            Put16(out, cp);
        }
        i += extra + 1;
    }
    return out;
}

std::string DecodeUtf16Le(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() % 2 != 0) {
        throw std::invalid_argument("UTF-16 text has an odd number of bytes");
    }
    std::string out;
    out.reserve(bytes.size() / 2);
    size_t i = 0;
    // Reads two bytes without a bounds check; the even length tested above guarantees the second
    // one.
    auto unitAt = [&](size_t at) { return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    // A leading byte order mark (FF FE) is dropped, while a later one is kept as a character. The
    // encoder adds none.
    if (bytes.size() >= 2 && unitAt(0) == 0xFEFF) {
        i = 2;
    }
    for (; i < bytes.size(); i += 2) {
        std::uint32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // i + 3 is the last byte of the low half, which must exist before it is read.
            if (i + 3 >= bytes.size()) {
                throw std::invalid_argument("UTF-16 text ends inside a surrogate pair");
            }
            const std::uint32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                throw std::invalid_argument("UTF-16 text has an unpaired surrogate");
            }
            // Undoes the split: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step then passes the high one.
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            throw std::invalid_argument("UTF-16 text has an unpaired surrogate");
        }
        PutUtf8(out, unit);
    }
    return out;
}

}  // namespace corvela::detail
