/*
 * Locale-independent text helpers for config keys and values, plus the step that turns newline
 * markers in a value into real line breaks. They share no state.
 */
#include "framework/Configs/detail/ConfigText.h"

#include <algorithm>

#include "framework/Configs/IConfigServiceWrapper.h"

namespace corvela::detail {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsSpace);
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace corvela::detail

namespace corvela {

std::string ReplaceConfigNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    // Copies the stretch before each marker, then a line break, and resumes after the marker.
    // Inserted text is never searched again, and a text without markers is copied whole by the
    // first pass.
    for (;;) {
        const size_t at = text.find(ConfigNewlineMarker, from);
        if (at == std::string::npos) {
            out.append(text, from, std::string::npos);
            return out;
        }
        out.append(text, from, at - from);
        out += "\r\n";
        from = at + ConfigNewlineMarker.size();
    }
}

}  // namespace corvela
