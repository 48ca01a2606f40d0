/*
 * Converts bools to text and back for the header's templates, and gives failed conversions one
 * path that logs and then throws.
 */
#include "framework/Utils/detail/StoredValueText.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace corvela::detail {

std::string BoolToText(bool value) {
    return value ? "True" : "False";
}

std::optional<bool> BoolFromText(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, so each character is taken as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

void FailConversion(std::string_view typeName, const std::exception& error) {
    engine::Log::ErrorF("Failed to convert type {} to string", typeName);
    engine::Log::Exception(error);
    // Callers get std::invalid_argument whatever the type of `error` was.
    throw std::invalid_argument("Type " + std::string(typeName) +
                                " is not supported by PreferenceStoredValue");
}

}  // namespace corvela::detail
