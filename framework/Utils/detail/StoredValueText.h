#pragma once
// Text forms of the values PreferenceStoredValue keeps, and its failure path.
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace corvela::detail {

/// "True" or "False".
std::string BoolToText(bool value);
/// "true"/"false" in any letter case; none otherwise.
std::optional<bool> BoolFromText(std::string_view text);
/// Logs "Failed to convert type {typeName} to string" and `error` as an exception, then throws the
/// not-supported error naming `typeName`.
[[noreturn]] void FailConversion(std::string_view typeName, const std::exception& error);

/// The text form of `value`, independent of the locale.
template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return BoolToText(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, written.ptr);
    } else {
        static_assert(std::is_convertible_v<const T&, std::string>,
                      "PreferenceStoredValue: no text form of T");
        return std::string(value);
    }
}

/// `text` converted to T; throws std::invalid_argument when it is not a T.
template <class T>
T FromText(std::string_view text) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto value = BoolFromText(text)) return *value;
        throw std::invalid_argument("String '" + std::string(text) +
                                    "' was not recognized as a valid Boolean.");
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(FromText<std::underlying_type_t<T>>(text));
    } else if constexpr (std::is_arithmetic_v<T>) {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            throw std::invalid_argument("String '" + std::string(text) + "' is not a valid number.");
        return value;
    } else {
        return T(std::string(text));
    }
}

}  // namespace corvela::detail
