/*
 * Splits a config text into its meta and the remaining value. The scan finds the first marker,
 * then the braces of the object after it, parses that span and cuts both out; text without a
 * marker passes through whole with default meta.
 */
#include "framework/Configs/MetaExtractor.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace corvela {

Config MetaExtractor::SplitConfig(std::string_view text) const {
    const size_t marker = text.find(Marker);
    if (marker == std::string_view::npos) {
        return Config{ConfigMeta{}, std::string(text)};
    }

    size_t start = std::string_view::npos;
    size_t end = std::string_view::npos;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = marker + Marker.size(); i < text.size(); ++i) {
        const char c = text[i];
        // Inside the object, braces within JSON strings (a test name such as "a}b") must not count.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        // Quotes count only once the object has opened; one between marker and brace would
        // otherwise switch the scan to string mode and hide the brace.
        if (c == '"' && start != std::string_view::npos) {
            inString = true;
        } else if (c == '{') {
            if (depth == 0) {
                start = i;
            }
            ++depth;
        } else if (c == '}') {
            --depth;
            if (depth == 0) {
                end = i;
                break;
            }
        }
    }
    if (end == std::string_view::npos) {
        throw std::invalid_argument("Could not extract meta. \n" + std::string(text));
    }

    auto object = nlohmann::ordered_json::parse(text.substr(start, end - start + 1));
    ConfigMeta meta = ConfigMeta::FromJson(object);

    // The object is cut first because it lies behind the marker, whose index then stays valid.
    // `_meta:{"a":1}rest` has start 6 and end 12, becomes `_meta:rest`, then `rest`.
    std::string value(text);
    value.erase(start, end - start + 1);
    size_t removed = Marker.size();
    if (marker + removed < value.size() && value[marker + removed] == ':') {
        ++removed;
    }
    value.erase(marker, removed);
    return Config{std::move(meta), std::move(value)};
}

}  // namespace corvela
