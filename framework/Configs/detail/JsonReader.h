#pragma once
// Reads a parsed JSON tree into C++ values with the config parser's rules: a "$type" member selects a
// registered derived type of a `std::shared_ptr<Base>` member (and must name the record itself elsewhere),
// JSON nulls leave the target at its default (null array elements and map values are dropped),
// enumerations are read by name (case-insensitive; a defined numeric value is accepted too), member names
// match exactly first and then without regard to case, unknown members are ignored. Any mismatch throws
// `ConfigParseError` with the JSON path.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConfigParseError.h"
#include "engine/base/TypeName.h"
#include "framework/Configs/JsonField.h"

namespace corvela::detail {

using Json = nlohmann::json;

/// Where in the document a value sits; built on the stack, turned into text only for error messages.
struct JsonPath {
    const JsonPath* parent = nullptr;
    std::string_view member;
    size_t index = static_cast<size_t>(-1);
    std::string ToString() const;
};

[[noreturn]] void ThrowJsonReadError(const JsonPath& path, std::string_view expected, const Json& found);
[[noreturn]] void ThrowJsonReadError(const JsonPath& path, const std::string& message);
/// The member `name` of `object`: exact match first, then a match without regard to case.
const Json* FindJsonMember(const Json& object, std::string_view name);
bool JsonNamesEqualIgnoringCase(std::string_view a, std::string_view b);
/// True when a "$type" text ("ns.Type, Assembly" or "ns::Type") names `cppTypeName` ("ns::Type").
bool JsonTypeNameMatches(std::string_view jsonTypeName, std::string_view cppTypeName);
/// Throws unless `object` has no "$type" or its "$type" names `cppTypeName`.
void CheckJsonTypeMember(const Json& object, std::string_view cppTypeName, const JsonPath& path);

template <class T>
concept JsonRecord = requires {
    JsonFieldsOf(std::type_identity<T>{});
};
template <class T>
concept JsonNamedEnum = std::is_enum_v<T> && requires {
    JsonEnumNamesOf(std::type_identity<T>{});
};
template <class T>
concept JsonPolymorphicBase = requires {
    JsonSubtypesOf(std::type_identity<T>{});
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
void ReadJsonValue(const Json& json, T& out, const JsonPath& path);

template <class T>
void ReadInteger(const Json& json, T& out, const JsonPath& path) {
    using Limits = std::numeric_limits<T>;
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(Limits::max())) {
            out = static_cast<T>(value);
            return;
        }
    } else if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (value >= static_cast<std::int64_t>(Limits::min()) &&
                value <= static_cast<std::int64_t>(Limits::max())) {
                out = static_cast<T>(value);
                return;
            }
        } else {
            if (value >= 0 &&
                static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(Limits::max())) {
                out = static_cast<T>(value);
                return;
            }
        }
    } else if (json.is_number_float()) {
        const double value = json.get<double>();
        if (std::trunc(value) == value && value >= static_cast<double>(Limits::min()) &&
            value <= static_cast<double>(Limits::max())) {
            out = static_cast<T>(value);
            return;
        }
    } else {
        ThrowJsonReadError(path, "a whole number", json);
    }
    ThrowJsonReadError(path, "a whole number in the range of " + std::string(engine::TypeName<T>()), json);
}

template <class T>
void ReadFloat(const Json& json, T& out, const JsonPath& path) {
    if (!json.is_number()) {
        ThrowJsonReadError(path, "a number", json);
    }
    const double value = json.get<double>();
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<T>::max()))) {
        ThrowJsonReadError(path, "a number in the range of " + std::string(engine::TypeName<T>()), json);
    }
    out = static_cast<T>(value);
}

template <JsonNamedEnum E>
void ReadEnum(const Json& json, E& out, const JsonPath& path) {
    constexpr auto names = JsonEnumNamesOf(std::type_identity<E>{});
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        for (const auto& entry : names) {
            if (entry.name == text) {
                out = entry.value;
                return;
            }
        }
        for (const auto& entry : names) {
            if (JsonNamesEqualIgnoringCase(entry.name, text)) {
                out = entry.value;
                return;
            }
        }
        ThrowJsonReadError(path, "\"" + text + "\" is not a name of " + std::string(engine::TypeName<E>()));
    }
    if (json.is_number_integer()) {
        using U = std::underlying_type_t<E>;
        U raw{};
        ReadInteger(json, raw, path);
        for (const auto& entry : names) {
            if (static_cast<U>(entry.value) == raw) {
                out = entry.value;
                return;
            }
        }
        ThrowJsonReadError(path,
                           std::to_string(raw) + " is not a value of " + std::string(engine::TypeName<E>()));
    }
    ThrowJsonReadError(path, "an enumeration name", json);
}

template <JsonRecord T>
void ReadRecord(const Json& json, T& out, const JsonPath& path) {
    if (!json.is_object()) {
        ThrowJsonReadError(path, "an object", json);
    }
    CheckJsonTypeMember(json, engine::TypeName<T>(), path);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const Json* member = FindJsonMember(json, field.name);
                    if (member == nullptr || member->is_null()) {
                        return;
                    }
                    const JsonPath child{&path, field.name};
                    ReadJsonValue(*member, out.*(field.member), child);
                }(),
                ...);
        },
        JsonFieldsOf(std::type_identity<T>{}));
}

template <class D, class B>
bool TryReadSubtype(const Json& json, std::string_view typeName, std::shared_ptr<B>& out,
                    const JsonPath& path) {
    static_assert(std::is_base_of_v<B, D>, "a registered subtype must derive from its base");
    if (!JsonTypeNameMatches(typeName, engine::TypeName<D>())) {
        return false;
    }
    auto value = std::make_shared<D>();
    ReadRecord(json, *value, path);
    out = std::move(value);
    return true;
}

template <class B>
void ReadPolymorphic(const Json& json, std::shared_ptr<B>& out, const JsonPath& path) {
    if (!json.is_object()) {
        ThrowJsonReadError(path, "an object", json);
    }
    auto type = json.find("$type");
    if (type == json.end() || type->is_null()) {
        if constexpr (std::is_abstract_v<B>) {
            ThrowJsonReadError(path,
                               "a \"$type\" member: " + std::string(engine::TypeName<B>()) + " is abstract");
        } else {
            auto value = std::make_shared<B>();
            ReadRecord(json, *value, path);
            out = std::move(value);
            return;
        }
    }
    if (!type->is_string()) {
        ThrowJsonReadError(JsonPath{&path, "$type"}, "a type name", *type);
    }
    const auto& typeName = type->get_ref<const std::string&>();
    if constexpr (!std::is_abstract_v<B>) {
        if (TryReadSubtype<B>(json, typeName, out, path)) {
            return;
        }
    }
    bool found = false;
    if constexpr (JsonPolymorphicBase<B>) {
        std::apply(
            [&](auto... subtype) {
                found = (TryReadSubtype<typename decltype(subtype)::type>(json, typeName, out, path) || ...);
            },
            JsonSubtypesOf(std::type_identity<B>{}));
    }
    if (!found) {
        ThrowJsonReadError(JsonPath{&path, "$type"}, "\"" + typeName + "\" is not " +
                                                         std::string(engine::TypeName<B>()) +
                                                         " or a known subtype of it");
    }
}

template <class T>
void ReadJsonValue(const Json& json, T& out, const JsonPath& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            ThrowJsonReadError(path, "true or false", json);
        }
        out = json.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            ThrowJsonReadError(path, "a text", json);
        }
        out = json.get_ref<const std::string&>();
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(JsonNamedEnum<T>, "declare JsonEnumNamesOf for this enumeration");
        ReadEnum(json, out, path);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(json, out, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        ReadFloat(json, out, path);
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type value{};
        ReadJsonValue(json, value, path);
        out = std::move(value);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            ThrowJsonReadError(path, "an array", json);
        }
        T result;
        result.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            if (json[i].is_null()) {
                continue;
            }
            const JsonPath child{&path, {}, i};
            ReadJsonValue(json[i], result.emplace_back(), child);
        }
        out = std::move(result);
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) {
            ThrowJsonReadError(path, "an object", json);
        }
        T result;
        for (auto item = json.begin(); item != json.end(); ++item) {
            if (item.value().is_null() || item.key() == "$type") {
                continue;
            }
            const JsonPath child{&path, item.key()};
            typename T::mapped_type value{};
            ReadJsonValue(item.value(), value, child);
            result.insert_or_assign(item.key(), std::move(value));
        }
        out = std::move(result);
    } else if constexpr (IsSharedPtr<T>::value) {
        ReadPolymorphic(json, out, path);
    } else {
        static_assert(JsonRecord<T>, "declare JsonFieldsOf for this record type");
        ReadRecord(json, out, path);
    }
}

}  // namespace corvela::detail
