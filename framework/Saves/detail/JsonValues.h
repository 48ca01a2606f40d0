#pragma once
// Reading save values leniently where old documents differ (numbers written as text) and strictly where a
// wrong value would corrupt state (out-of-range or fractional integers, unknown enumeration names).
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace corvela::detail {

/// Integer, integral number in range, or decimal text ("8"); anything else throws std::runtime_error.
std::int32_t ReadInt32(const nlohmann::ordered_json& value);
/// Number or numeric text; throws otherwise.
double ReadDouble(const nlohmann::ordered_json& value);
/// Boolean, integer (non-zero is true) or the text "true"/"false" in any case; throws otherwise.
bool ReadBool(const nlohmann::ordered_json& value);
/// Text only; throws otherwise.
std::string ReadString(const nlohmann::ordered_json& value);

/// ASCII case-insensitive equality, as member names of records are matched.
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

/// A short description of a value's kind for error texts ("number", "string", ...).
std::string KindOf(const nlohmann::ordered_json& value);

/// Calls visit(name, value) for every member of `object`, in order, repeated names included (so the last
/// one wins for plain fields). `what` names the record in error texts; errors thrown by `visit` are
/// rethrown with the member's path prefixed ("Error reading LevelSave.Level: ...").
void ForEachMember(
    const nlohmann::ordered_json& object, std::string_view what,
    const std::function<void(std::string_view name, const nlohmann::ordered_json& value)>& visit);

/// Specialise for every enumeration written in a save: `static constexpr std::array<std::pair<E,
/// std::string_view>, N> Values{...};` Enumerations are written by name.
template <class E>
struct EnumNames;

/// The name of `value`, or its number when the value has no name.
template <class E>
nlohmann::ordered_json WriteEnum(E value) {
    for (const auto& [v, name] : EnumNames<E>::Values)
        if (v == value) return std::string(name);
    return static_cast<std::int64_t>(value);
}

/// A name (case-insensitive) or the number of a named value; anything else throws.
template <class E>
E ReadEnum(const nlohmann::ordered_json& json) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        for (const auto& [v, name] : EnumNames<E>::Values)
            if (EqualsIgnoreCaseAscii(name, text)) return v;
        throw std::runtime_error("Requested value '" + text + "' was not found");
    }
    if (json.is_number_integer()) {
        const auto number = json.get<std::int64_t>();
        for (const auto& [v, name] : EnumNames<E>::Values)
            if (static_cast<std::int64_t>(v) == number) return v;
        throw std::runtime_error("Value " + std::to_string(number) + " is not defined");
    }
    throw std::runtime_error("Expected an enumeration name, got " + KindOf(json));
}

}  // namespace corvela::detail
