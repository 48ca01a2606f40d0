/*
 * Turns config metadata into JSON and back. Writing goes from the record through ToJson to text,
 * and reading runs FromJson over one object, finding each member by name and checking its type
 * before it is stored. Reading is more lenient than writing: member names may differ in ASCII case
 * and unknown members are ignored, but a wrongly typed value throws std::invalid_argument.
 */
#include "framework/Configs/detail/ConfigMeta.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvela {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Exact name first, then any spelling of it.
const nlohmann::ordered_json* Member(const nlohmann::ordered_json& object, std::string_view name) {
    auto it = object.find(name);
    if (it != object.end()) {
        return &*it;
    }
    // Reached only when no exact match exists; among several other spellings the first in document
    // order wins, so "TYPE" before "Type" answers for "type".
    for (auto item = object.begin(); item != object.end(); ++item) {
        if (EqualsIgnoreCase(item.key(), name)) {
            return &item.value();
        }
    }
    return nullptr;
}

// An absent member leaves `out` as it was, while an explicit null clears it; numbers, booleans,
// arrays and objects throw.
void ReadText(const nlohmann::ordered_json& object, std::string_view name, std::optional<std::string>& out) {
    const auto* member = Member(object, name);
    if (!member) {
        return;
    }
    if (member->is_null()) {
        out.reset();
    } else if (member->is_string()) {
        out = member->get<std::string>();
    } else {
        throw std::invalid_argument("Meta member \"" + std::string(name) + "\" must be a text or null");
    }
}

std::int32_t ReadPriority(const nlohmann::ordered_json& value) {
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    // Unsigned is tested first because is_number_integer is also true for unsigned values, and
    // reading a huge one as int64 could wrap into range: 18446744073709551615 would become -1.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)) {
            return value.get<std::int32_t>();
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= min && number <= max) {
            return static_cast<std::int32_t>(number);
        }
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // Accepts whole floats such as 3.0 and refuses 3.5; NaN fails the range comparisons. The
        // range must be checked before the cast, which is undefined for values that do not fit.
        if (number >= min && number <= max && std::trunc(number) == number) {
            return static_cast<std::int32_t>(number);
        }
    }
    throw std::invalid_argument("Meta member \"priority\" must be a whole 32-bit number");
}

}  // namespace

nlohmann::ordered_json ConfigMeta::ToJson() const {
    // An unset text is written as null rather than left out, so the output has all five members,
    // in the order assigned below.
    auto text = [](const std::optional<std::string>& v) { return v ? nlohmann::ordered_json(*v) : nullptr; };
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["type"] = text(type);
    out["priority"] = priority;
    out["appVersion"] = text(appVersion);
    out["abTestName"] = text(abTestName);
    out["abVariant"] = text(abVariant);
    return out;
}

std::string ConfigMeta::ToText() const {
    return ToJson().dump();
}

ConfigMeta ConfigMeta::FromJson(const nlohmann::ordered_json& object) {
    if (!object.is_object()) {
        throw std::invalid_argument("Meta must be a JSON object");
    }
    ConfigMeta meta;
    ReadText(object, "type", meta.type);
    if (const auto* priority = Member(object, "priority")) {
        meta.priority = ReadPriority(*priority);
    }
    ReadText(object, "appVersion", meta.appVersion);
    ReadText(object, "abTestName", meta.abTestName);
    ReadText(object, "abVariant", meta.abVariant);
    return meta;
}

}  // namespace corvela
