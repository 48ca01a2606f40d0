/*
 * Converts single JSON values to C++ types and throws std::runtime_error naming the value or its
 * kind when one does not fit. The integer, double and boolean readers also take text, which is
 * trimmed first and must then match as a whole. ForEachMember walks a record and adds the member's
 * path to an error from the callback, so nested walks build up the full path to the bad value.
 */
#include "framework/Saves/detail/JsonValues.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace corvela::detail {

namespace {

using ordered_json = nlohmann::ordered_json;

// Returns a view into the caller's text, which must outlive it. Only spaces and tabs go, so a
// trailing line break stays and makes the number readers refuse the text.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::int32_t ToInt32(double value) {
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. 3.0 passes and gives 3, while 3.5 differs from its truncated value 3 and
    // throws.
    if (!std::isfinite(value) || value != std::trunc(value) ||
        value < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        value > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error("Value " + ordered_json(value).dump() + " is not a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string KindOf(const ordered_json& value) {
    switch (value.type()) {
        case ordered_json::value_t::null:
            return "null";
        case ordered_json::value_t::object:
            return "object";
        case ordered_json::value_t::array:
            return "array";
        case ordered_json::value_t::string:
            return "string";
        case ordered_json::value_t::boolean:
            return "boolean";
        case ordered_json::value_t::binary:
            return "binary";
        case ordered_json::value_t::discarded:
            return "discarded";
        // The signed, unsigned and floating kinds all land here, since error texts do not tell
        // them apart.
        default:
            return "number";
    }
}

std::int32_t ReadInt32(const ordered_json& value) {
    // Must come before the is_number_integer test, which is also true for unsigned values. Read as
    // signed 64-bit, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error("Value " + std::to_string(v) + " is not a 32-bit integer");
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            throw std::runtime_error("Value " + std::to_string(v) + " is not a 32-bit integer");
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_float()) return ToInt32(value.get<double>());
    if (value.is_string()) {
        const auto text = Trimmed(value.get_ref<const std::string&>());
        std::int32_t v = 0;
        const char* first = text.data();
        // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over:
        // "+8" reads as 8.
        if (!text.empty() && text.front() == '+') ++first;
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), v);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end must be compared too. "8x" and "8.0" are refused as text, although the JSON number
        // 8.0 is accepted above.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw std::runtime_error("Could not convert string to integer: " + std::string(text));
        return v;
    }
    throw std::runtime_error("Expected an integer, got " + KindOf(value));
}

double ReadDouble(const ordered_json& value) {
    // Integers are converted as well; beyond 2^53 the double may hold only the nearest value.
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const auto text = Trimmed(value.get_ref<const std::string&>());
        double v = 0;
        const char* first = text.data();
        if (!text.empty() && text.front() == '+') ++first;
        // The parse ignores the locale: "1e3" gives 1000, while "1,5" stops at the comma and is
        // refused by the end check below. A number too large for a double, such as "1e999", sets
        // the error.
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), v);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            throw std::runtime_error("Could not convert string to double: " + std::string(text));
        return v;
    }
    throw std::runtime_error("Expected a number, got " + KindOf(value));
}

bool ReadBool(const ordered_json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Covers signed and unsigned integers, and the conversion cannot turn a non-zero value into
    // zero. A float such as 1.0 is not an integer here and ends in the final throw, as does null.
    if (value.is_number_integer()) return value.get<std::int64_t>() != 0;
    if (value.is_string()) {
        const auto text = Trimmed(value.get_ref<const std::string&>());
        if (EqualsIgnoreCaseAscii(text, "true")) return true;
        if (EqualsIgnoreCaseAscii(text, "false")) return false;
        throw std::runtime_error("Could not convert string to boolean: " + std::string(text));
    }
    throw std::runtime_error("Expected a boolean, got " + KindOf(value));
}

// Numbers and booleans are not turned into text, so 5 throws "Expected a string, got number".
std::string ReadString(const ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    throw std::runtime_error("Expected a string, got " + KindOf(value));
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, independent of the locale; the bytes of non-ASCII characters must
        // match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void ForEachMember(const ordered_json& object, std::string_view what,
                   const std::function<void(std::string_view, const ordered_json&)>& visit) {
    if (!object.is_object())
        throw std::runtime_error("Error reading " + std::string(what) + ": expected an object, got " +
                                 KindOf(object));
    for (auto it = object.begin(); it != object.end(); ++it) {
        try {
            visit(it.key(), it.value());
        } catch (const std::exception& error) {
            // Rethrown as std::runtime_error whatever the original type, with the inner text kept
            // at the end. The first failure ends the walk, so whatever the callback did for
            // earlier members stays done.
            throw std::runtime_error("Error reading " + std::string(what) + "." + it.key() + ": " +
                                     error.what());
        }
    }
}

}  // namespace corvela::detail
