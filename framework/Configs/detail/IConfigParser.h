#pragma once
// Turns a config value text into a typed value.
#include <string_view>

#include "JsonReader.h"

namespace corvela {

/// The JSON parser of config values. Thread-safe for concurrent reads.
class IConfigParser {
public:
    /// Where a parsed document goes: the object and the reader for its type.
    struct JsonTarget {
        void* object;
        void (*read)(const detail::Json& document, void* object);
    };

    virtual ~IConfigParser() = default;

    /// `text` parsed as JSON into a fresh `T` (its defaults stay where the JSON is silent or null).
    /// Throws `ConfigParseError` when the text is not valid JSON or does not fit `T`.
    template <class T>
    T ParseJson(std::string_view text) const {
        T value{};
        ParseJsonInto(text, JsonTarget{&value, [](const detail::Json& document, void* object) {
                                           detail::ReadJsonValue(document, *static_cast<T*>(object),
                                                                 detail::JsonPath{});
                                       }});
        return value;
    }

    /// Parses `text` and hands the document to `target`.
    virtual void ParseJsonInto(std::string_view text, const JsonTarget& target) const = 0;
};

}  // namespace corvela
