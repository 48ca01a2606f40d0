/*
 * Splits text with inline tags into runs of one colour and weight, and reads colours given by name
 * or as hex digits. ParseRichText looks for tags from left to right and, at each one it accepts,
 * emits the text before it under the style in force until then. Open colours form a stack and open
 * bold tags a count, so nested tags restore the outer style when they close. Anything it does not
 * accept as a tag stays in the text as written.
 */
#include "engine/render/detail/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/render/Colour.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 23> NamedColours{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

}  // namespace

std::optional<glm::vec4> ParseColourName(std::string_view value) {
    // The length test keeps a lone quote mark from serving as both its opening and its closing
    // one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) {
                return std::nullopt;
            }
            bits = (bits << 4) | static_cast<std::uint32_t>(d);
        }
        if (hex.size() == 6) {
            return Rgb(bits);
        }
        // The last two of eight digits are alpha: #FF000080 gives colour 0xFF0000 with alpha
        // 128/255, about 0.5.
        return Rgb(bits >> 8, static_cast<float>(bits & 0xFFu) / 255.0f);
    }
    const std::string name = Lower(value);
    for (const auto& [n, hex] : NamedColours) {
        if (n == name) {
            return Rgb(hex);
        }
    }
    return std::nullopt;
}

std::vector<StyledRun> ParseRichText(std::string_view text, bool bold) {
    std::vector<StyledRun> runs;
    std::vector<glm::vec4> colours;
    int boldDepth = 0;
    // Adds text under the current style, joining it to the previous run when nothing differs, so
    // a<b></b>b comes out as one run. With no colour tag open the run's colour stays unset.
    auto append = [&](std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        std::optional<glm::vec4> colour;
        if (!colours.empty()) {
            colour = colours.back();
        }
        const bool isBold = bold || boldDepth > 0;
        if (!runs.empty() && runs.back().colour == colour && runs.back().bold == isBold) {
            runs.back().text += piece;
        } else {
            runs.push_back({std::string(piece), colour, isBold});
        }
    };

    // `start` is the first character not yet emitted, while `i` searches ahead for the next tag.
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        // Without another closing bracket no later tag can be complete, so the rest is emitted as
        // plain text after the loop.
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view body = text.substr(i + 1, close - i - 1);
        const std::string tag = Lower(body);
        bool known = true;
        if (tag == "b") {
            append(text.substr(start, i - start));
            ++boldDepth;
        } else if (tag == "/b" && boldDepth > 0) {
            append(text.substr(start, i - start));
            --boldDepth;
        } else if (tag == "/color" && !colours.empty()) {
            append(text.substr(start, i - start));
            colours.pop_back();
        } else if (tag.rfind("color=", 0) == 0) {
            auto colour = ParseColourName(body.substr(6));
            if (colour) {
                append(text.substr(start, i - start));
                colours.push_back(*colour);
            } else {
                known = false;
            }
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
            start = i;
        } else {
            // Only the opening bracket is skipped, not the whole candidate: in "a < <b>x" the
            // first bracket pairs with the tag's end and is rejected, yet the real tag after it is
            // still found.
            ++i;
        }
    }
    append(text.substr(start));
    return runs;
}

}  // namespace engine
