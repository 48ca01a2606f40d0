/*
 * Turns a JSON node into a C++ value by choosing a reader at compile time from the target's type.
 * ReadJsonValue is the entry point and the recursion step: records, pointers, lists and maps call
 * it again for their parts, each time with a JsonPath link pointing at the caller's one. A config
 * type takes part through overloads of JsonFieldsOf, JsonEnumNamesOf or JsonSubtypesOf taking
 * std::type_identity of the type. The callers filter out nulls before descending, while the leaf
 * readers check kind and range and throw on a mismatch.
 */
#pragma once
// Reads a parsed JSON tree into C++ values with the config parser's rules: a "$type" member selects a
// registered derived type of a `std::shared_ptr<Base>` member (and must name the record itself elsewhere),
// JSON nulls leave the target at its default (null array elements and map values are dropped),
// enumerations are read by name (case-insensitive; a defined numeric value is accepted too), member names
// match exactly first and then without regard to case, unknown members are ignored. Any mismatch throws
// `ConfigParseError` with the JSON path.
//
// The templates see the document only through the few functions declared here (defined in
// JsonReader.cpp), so a config class that instantiates them does not parse the JSON library's header.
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

#include <nlohmann/json_fwd.hpp>

#include "ConfigParseError.h"
#include "engine/base/TypeName.h"
#include "framework/Configs/JsonField.h"

namespace corvela::detail {

using Json = nlohmann::json;

/// Where in the document a value sits; built on the stack, turned into text only for error messages.
struct JsonPath {
    // Points at a link in a calling function's stack frame, so a path must not be stored beyond
    // the read that built it.
    const JsonPath* parent = nullptr;
    // A view of a field name or map key owned elsewhere; empty for the root and for array
    // elements.
    std::string_view member;
    // The largest size_t means "not an array element"; ToString tests it before looking at the
    // member.
    size_t index = static_cast<size_t>(-1);
    std::string ToString() const;
};

/// What a value holds; the number kinds are the document's own (a whole number without a sign is Unsigned).
enum class JsonKind { Null, Boolean, Text, Unsigned, Signed, Float, Array, Object, Other };

JsonKind JsonKindOf(const Json& value);
bool JsonBoolOf(const Json& value);
std::uint64_t JsonUnsignedOf(const Json& value);
std::int64_t JsonSignedOf(const Json& value);
/// Any number as a double.
double JsonNumberOf(const Json& value);
const std::string& JsonTextOf(const Json& value);
std::size_t JsonSizeOf(const Json& array);
const Json& JsonElementOf(const Json& array, std::size_t index);
/// The object's "$type" member, or nullptr.
const Json* JsonTypeMemberOf(const Json& object);
/// Calls `visit(context, key, value)` for every member of `object`, in the document's order.
void VisitJsonMembers(const Json& object, void* context,
                      void (*visit)(void* context, const std::string& key, const Json& value));

// Passes the callable as an untyped pointer beside a captureless lambda, because a lambda with
// captures cannot become a plain function pointer. The visit ends before this returns, so a local
// callable is fine.
template <class F>
void ForEachJsonMember(const Json& object, F& visit) {
    VisitJsonMembers(object, &visit, [](void* context, const std::string& key, const Json& value) {
        (*static_cast<F*>(context))(key, value);
    });
}

inline bool IsJsonNull(const Json& value) {
    return JsonKindOf(value) == JsonKind::Null;
}

// `expected` is a noun phrase that completes "expected ..., found ...". Being noreturn, it lets
// the readers go on after a failed check without a return.
[[noreturn]] void ThrowJsonReadError(const JsonPath& path, std::string_view expected, const Json& found);
[[noreturn]] void ThrowJsonReadError(const JsonPath& path, const std::string& message);
/// The member `name` of `object`: exact match first, then a match without regard to case.
const Json* FindJsonMember(const Json& object, std::string_view name);
bool JsonNamesEqualIgnoringCase(std::string_view a, std::string_view b);
/// True when a "$type" text ("ns.Type, Assembly" or "ns::Type") names `cppTypeName` ("ns::Type").
bool JsonTypeNameMatches(std::string_view jsonTypeName, std::string_view cppTypeName);
/// Throws unless `object` has no "$type" or its "$type" names `cppTypeName`.
void CheckJsonTypeMember(const Json& object, std::string_view cppTypeName, const JsonPath& path);

// Satisfied when a JsonFieldsOf overload accepts the type's identity tag. Argument-dependent
// lookup also searches the namespace of T, so the overload can live beside the config type.
template <class T>
concept JsonRecord = requires {
    JsonFieldsOf(std::type_identity<T>{});
};
template <class T>
concept JsonNamedEnum = std::is_enum_v<T> && requires {
    JsonEnumNamesOf(std::type_identity<T>{});
};
// Needed only for bases with registered subtypes; a concrete base without this overload can still
// be read as itself.
template <class T>
concept JsonPolymorphicBase = requires {
    JsonSubtypesOf(std::type_identity<T>{});
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// Only maps keyed by std::string match. A map with another key type reaches the record branch of
// ReadJsonValue and fails its static_assert.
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

// Declared ahead because the readers below recurse through it: a record reads a member, which may
// itself be a list of records.
template <class T>
void ReadJsonValue(const Json& json, T& out, const JsonPath& path);

// Stores the number only if T can hold it, and otherwise throws with `out` untouched. Range
// failures break out of the switch to the shared error at the end, while a value that is no number
// throws in the default case.
template <class T>
void ReadInteger(const Json& json, T& out, const JsonPath& path) {
    using Limits = std::numeric_limits<T>;
    switch (JsonKindOf(json)) {
        case JsonKind::Unsigned: {
            const auto value = JsonUnsignedOf(json);
            // For an int8_t target, 127 passes but 200 exceeds the maximum and ends in the range
            // error instead of wrapping to -56.
            if (value <= static_cast<std::uint64_t>(Limits::max())) {
                out = static_cast<T>(value);
                return;
            }
            break;
        }
        case JsonKind::Signed: {
            const auto value = JsonSignedOf(json);
            if constexpr (std::is_signed_v<T>) {
                if (value >= static_cast<std::int64_t>(Limits::min()) &&
                    value <= static_cast<std::int64_t>(Limits::max())) {
                    out = static_cast<T>(value);
                    return;
                }
            } else {
                // The sign test must come before the cast: -1 as uint64_t is 18446744073709551615,
                // which would pass the upper bound of a 64-bit target.
                if (value >= 0 &&
                    static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(Limits::max())) {
                    out = static_cast<T>(value);
                    return;
                }
            }
            break;
        }
        case JsonKind::Float: {
            const double value = JsonNumberOf(json);
            // A number written as 2.0 or 1e3 is stored as a float yet counts as whole here; 2.5
            // differs from its truncation and is refused.
            if (std::trunc(value) == value && value >= static_cast<double>(Limits::min()) &&
                value <= static_cast<double>(Limits::max())) {
                out = static_cast<T>(value);
                return;
            }
            break;
        }
        // Texts are not converted, so the string "5" is refused for an integer field.
        default:
            ThrowJsonReadError(path, "a whole number", json);
    }
    ThrowJsonReadError(path, "a whole number in the range of " + std::string(engine::TypeName<T>()), json);
}

template <class T>
void ReadFloat(const Json& json, T& out, const JsonPath& path) {
    const JsonKind kind = JsonKindOf(json);
    if (kind != JsonKind::Unsigned && kind != JsonKind::Signed && kind != JsonKind::Float) {
        ThrowJsonReadError(path, "a number", json);
    }
    const double value = JsonNumberOf(json);
    // Written as a negated <= so that NaN, for which every comparison is false, is refused as
    // well. For a float target, 1e39 is above the maximum of about 3.4e38 and throws.
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<T>::max()))) {
        ThrowJsonReadError(path, "a number in the range of " + std::string(engine::TypeName<T>()), json);
    }
    out = static_cast<T>(value);
}

// Accepts only values listed in the name table, whether given as text or number. If two entries
// share a number, the first one listed is used.
template <JsonNamedEnum E>
void ReadEnum(const Json& json, E& out, const JsonPath& path) {
    // The overload must be constexpr, since the table is built at compile time.
    constexpr auto names = JsonEnumNamesOf(std::type_identity<E>{});
    const JsonKind kind = JsonKindOf(json);
    if (kind == JsonKind::Text) {
        const auto& text = JsonTextOf(json);
        // All names are tried exactly before any is tried without case, so entries differing only
        // in case stay distinguishable.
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
    if (kind == JsonKind::Unsigned || kind == JsonKind::Signed) {
        using U = std::underlying_type_t<E>;
        // Reading into the underlying type applies its range first: with uint8_t, 300 fails inside
        // ReadInteger, whereas an unlisted 7 gets past it and fails after the loop.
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

// Fills `out` in place, in the order the fields are listed. Absent or null members keep what `out`
// already held, and if a later field throws, the earlier ones stay written.
template <JsonRecord T>
void ReadRecord(const Json& json, T& out, const JsonPath& path) {
    if (JsonKindOf(json) != JsonKind::Object) {
        ThrowJsonReadError(path, "an object", json);
    }
    CheckJsonTypeMember(json, engine::TypeName<T>(), path);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    // Each field runs in its own lambda, so this return skips one field and the
                    // fold goes on to the next.
                    const Json* member = FindJsonMember(json, field.name);
                    if (member == nullptr || IsJsonNull(*member)) {
                        return;
                    }
                    const JsonPath child{&path, field.name};
                    ReadJsonValue(*member, out.*(field.member), child);
                }(),
                ...);
        },
        JsonFieldsOf(std::type_identity<T>{}));
}

// Returns false only when the name is not D's, leaving `out` alone so the next candidate can be
// tried. Once the name matches, a bad member throws instead of moving on to another type.
template <class D, class B>
bool TryReadSubtype(const Json& json, std::string_view typeName, std::shared_ptr<B>& out,
                    const JsonPath& path) {
    static_assert(std::is_base_of_v<B, D>, "a registered subtype must derive from its base");
    if (!JsonTypeNameMatches(typeName, engine::TypeName<D>())) {
        return false;
    }
    // The object is filled before it is assigned, so a failed read leaves the old pointer in
    // place.
    auto value = std::make_shared<D>();
    ReadRecord(json, *value, path);
    out = std::move(value);
    return true;
}

// Builds a new object for the pointer instead of updating the one it holds. Without a "$type" the
// base itself is read, which is possible only when it is not abstract.
template <class B>
void ReadPolymorphic(const Json& json, std::shared_ptr<B>& out, const JsonPath& path) {
    if (JsonKindOf(json) != JsonKind::Object) {
        ThrowJsonReadError(path, "an object", json);
    }
    const Json* type = JsonTypeMemberOf(json);
    if (type == nullptr || IsJsonNull(*type)) {
        // Must be decided at compile time, because make_shared of an abstract class would not
        // compile.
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
    if (JsonKindOf(*type) != JsonKind::Text) {
        ThrowJsonReadError(JsonPath{&path, "$type"}, "a type name", *type);
    }
    const auto& typeName = JsonTextOf(*type);
    // The base may be named explicitly too, and is tried before its registered subtypes.
    if constexpr (!std::is_abstract_v<B>) {
        if (TryReadSubtype<B>(json, typeName, out, path)) {
            return;
        }
    }
    bool found = false;
    if constexpr (JsonPolymorphicBase<B>) {
        std::apply(
            [&](auto... subtype) {
                // The || fold stops at the first subtype whose name matches; an empty list gives
                // false and leads to the error below.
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

// Does not treat null specially: records, lists and maps skip nulls before calling, so a null
// passed in directly fails the kind check of the target type.
template <class T>
void ReadJsonValue(const Json& json, T& out, const JsonPath& path) {
    // bool must be tested before the integral branch, since it is an integral type too and would
    // otherwise be read as a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (JsonKindOf(json) != JsonKind::Boolean) {
            ThrowJsonReadError(path, "true or false", json);
        }
        out = JsonBoolOf(json);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (JsonKindOf(json) != JsonKind::Text) {
            ThrowJsonReadError(path, "a text", json);
        }
        out = JsonTextOf(json);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(JsonNamedEnum<T>, "declare JsonEnumNamesOf for this enumeration");
        ReadEnum(json, out, path);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(json, out, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        ReadFloat(json, out, path);
    } else if constexpr (IsOptional<T>::value) {
        // Only a value that was read completely is stored, so the optional is never left engaged
        // with a half-read value.
        typename T::value_type value{};
        ReadJsonValue(json, value, path);
        out = std::move(value);
    } else if constexpr (IsVector<T>::value) {
        if (JsonKindOf(json) != JsonKind::Array) {
            ThrowJsonReadError(path, "an array", json);
        }
        // Collected aside and moved in at the end: the new list replaces the old one as a whole,
        // and an error leaves the target unchanged.
        T result;
        const size_t size = JsonSizeOf(json);
        result.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            const Json& element = JsonElementOf(json, i);
            if (IsJsonNull(element)) {
                continue;
            }
            // Uses the index in the document, not in the result. For [1, null, "x"] read as
            // integers, the error names [2] although only one element was stored so far.
            const JsonPath child{&path, {}, i};
            ReadJsonValue(element, result.emplace_back(), child);
        }
        out = std::move(result);
    } else if constexpr (IsStringMap<T>::value) {
        if (JsonKindOf(json) != JsonKind::Object) {
            ThrowJsonReadError(path, "an object", json);
        }
        T result;
        auto read = [&](const std::string& key, const Json& member) {
            // "$type" is taken as type information, so it never becomes an entry of the map.
            if (IsJsonNull(member) || key == "$type") {
                return;
            }
            const JsonPath child{&path, key};
            typename T::mapped_type value{};
            ReadJsonValue(member, value, child);
            result.insert_or_assign(key, std::move(value));
        };
        ForEachJsonMember(json, read);
        // Replaces the whole map, so default entries missing from the document are lost and not
        // merged.
        out = std::move(result);
    } else if constexpr (IsSharedPtr<T>::value) {
        ReadPolymorphic(json, out, path);
    } else {
        // Reports a missing field table in plain words instead of a long template error.
        static_assert(JsonRecord<T>, "declare JsonFieldsOf for this record type");
        ReadRecord(json, out, path);
    }
}

}  // namespace corvela::detail
