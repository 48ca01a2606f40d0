#pragma once
// A settings asset read into a type with the content reader (ContentReader.h): T names its keys in
// `ReadContent(engine::ContentObject&, T&)`, and a key it does not name is an error.
#include <string_view>

#include "engine/resources/ContentReader.h"

namespace engine {

/// The settings asset at `path` as T; a missing or malformed asset, an unknown key and a value of the
/// wrong kind become ResourceError naming the file and the JSON pointer.
template <class T>
T LoadSettingsAs(Resources& resources, std::string_view path) {
    static_assert(detail::ReadAsObject<T> || detail::IsTextMap<T>::value,
                  "a settings asset is a JSON object: declare ReadContent(engine::ContentObject&, T&)");
    T value{};
    ReadContentFile(resources, path, [&value](const ContentValue& document) { document.Read(value); });
    return value;
}

}  // namespace engine
