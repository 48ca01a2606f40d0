#pragma once
// The one way our own content files (settings assets, presets, descriptions) become C++ values. Every key
// of an object must be one its reader asks for, so a misspelt key fails loudly instead of silently leaving
// a default in place; keys starting with "_" are authors' comments. Every error is a ResourceError naming
// the file, the JSON pointer inside it and, for an unknown key, the key:
//
//     void ReadContent(engine::ContentObject& o, ThrowSettings& s) {
//         o.Field("force", s.force).Field("layers", s.layers);   // absent or null: keeps the default
//     }
//     auto settings = engine::LoadSettingsAs<ThrowSettings>(resources, "Settings/ThrowSettings");
//     // Settings/ThrowSettings: at /forse: unknown key "forse"
//
// A type is read as an object when `ReadContent(ContentObject&, T&)` is found for it, as any other JSON
// value when `ReadContent(const ContentValue&, T&)` is; arithmetic types, enumerations (their integers),
// strings, glm vectors and quaternions, std::vector, std::optional and std::map with text keys are built in.
// Remote configs and saves keep their own readers: their rules are part of the formats.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/resources/ResourceError.h"

namespace engine {

class Resources;
class ContentValue;
class ContentObject;

namespace detail {
template <class T>
concept ReadAsObject = requires(ContentObject& object, T& out) {
    ReadContent(object, out);
};
template <class T>
concept ReadAsValue = requires(const ContentValue& value, T& out) {
    ReadContent(value, out);
};
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};
}  // namespace detail

/// nlohmann's own conversion of a raw value, `value.get<T>()` (glm vectors as JsonGlm.h reads them), with
/// its exceptions and messages, for the readers that keep those (the component fields applied by a
/// function): their files need not parse the JSON library.
template <class T>
T RawJsonAs(const nlohmann::ordered_json& value);
extern template bool RawJsonAs<bool>(const nlohmann::ordered_json&);
extern template int RawJsonAs<int>(const nlohmann::ordered_json&);
extern template float RawJsonAs<float>(const nlohmann::ordered_json&);
extern template std::string RawJsonAs<std::string>(const nlohmann::ordered_json&);
extern template glm::vec2 RawJsonAs<glm::vec2>(const nlohmann::ordered_json&);
/// `value.dump()`: the value as compact JSON text.
std::string RawJsonText(const nlohmann::ordered_json& value);

/// One JSON value of a content file and where it sits. Refers to the document, which must outlive it.
class ContentValue {
public:
    /// `source`: the file or resource path errors name; `path`: the value's JSON pointer ("" is the root).
    ContentValue(const nlohmann::ordered_json& node, std::string source, std::string path = {});

    const std::string& Source() const { return source; }
    /// JSON pointer of this value inside the file ("/tracks/0/keys").
    const std::string& Path() const { return path; }
    /// The raw tree, for values whose shape the built-in reads cannot describe.
    const nlohmann::ordered_json& Json() const { return *node; }

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;

    /// Throws ResourceError at this value.
    [[noreturn]] void Fail(const std::string& message) const;

    void Read(bool& out) const;
    void Read(std::int64_t& out) const;
    void Read(double& out) const;
    void Read(float& out) const;
    void Read(std::string& out) const;
    /// [x, y(, z(, w))] or {"x": .., "y": .., ...} (absent members 0).
    void Read(glm::vec2& out) const;
    void Read(glm::vec3& out) const;
    void Read(glm::vec4& out) const;
    /// Euler degrees [x, y, z] (applied Z, X, Y, like Transform) or a quaternion [x, y, z, w].
    void Read(glm::quat& out) const;
    /// Any other readable type (see the file comment).
    template <class T>
    void Read(T& out) const;
    template <class T>
    T As() const {
        T value{};
        Read(value);
        return value;
    }

    /// Elements of an array (throws unless this is one).
    std::size_t Size() const;
    ContentValue operator[](std::size_t index) const;
    /// Keys of an object in file order (throws unless this is one).
    std::vector<std::string> Keys() const;
    /// The member `key` of an object (which must have it).
    ContentValue Member(std::string_view key) const;
    /// The member `key` of an object when present and not null.
    std::optional<ContentValue> Find(std::string_view key) const;

private:
    void ExpectArray() const;
    template <int N>
    void ReadFloats(float* out) const;
    void ReadWhole(std::int64_t min, std::uint64_t max, std::int64_t& out) const;
    void ReadUnsigned(std::uint64_t max, std::uint64_t& out) const;
    template <class T>
    void ReadObject(T& out) const;
    template <class T>
    void ReadArithmetic(T& out) const;

    const nlohmann::ordered_json* node;
    std::string source;
    std::string path;
};

/// One JSON object being read: remembers which keys its reader asked for, so that RejectUnknownKeys can
/// name the first one nobody asked for.
class ContentObject {
public:
    /// Throws ResourceError unless `value` is an object.
    explicit ContentObject(ContentValue value);

    const ContentValue& Value() const { return value; }

    /// Reads `key` into `out` when present and not null; keeps `out` otherwise.
    template <class T>
    ContentObject& Field(std::string_view key, T& out) {
        if (auto member = Find(key)) member->Read(out);
        return *this;
    }
    /// Reads `key` into `out`; throws ResourceError when it is absent or null.
    template <class T>
    ContentObject& Required(std::string_view key, T& out) {
        auto member = Find(key);
        if (!member) Fail(key, "missing");
        member->Read(out);
        return *this;
    }
    /// The member `key` when present and not null (and marks it as read).
    std::optional<ContentValue> Find(std::string_view key);
    /// Marks `key` as read without reading it.
    void Accept(std::string_view key);
    /// Throws ResourceError at `key` (a member of this object, present or not).
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    /// Throws ResourceError naming the first key that was neither read nor a comment.
    void RejectUnknownKeys() const;

private:
    ContentValue value;
    std::vector<std::string> read;
};

/// True for the keys authors write notes under: those starting with "_".
bool IsContentComment(std::string_view key);
/// `segment` escaped for a JSON pointer ("a/b" gives "a~1b").
std::string JsonPointerSegment(std::string_view segment);

template <class T>
void ContentValue::ReadObject(T& out) const {
    ContentObject object(*this);
    try {
        ReadContent(object, out);
    } catch (const ResourceError&) {
        throw;
    } catch (const std::exception& e) {
        Fail(e.what());  // a reader's own check: the object is the closest place known
    }
    object.RejectUnknownKeys();
}

template <class T>
void ContentValue::ReadArithmetic(T& out) const {
    if constexpr (std::is_floating_point_v<T>) {
        double value = 0;
        Read(value);
        out = static_cast<T>(value);
    } else if constexpr (std::is_signed_v<T>) {
        std::int64_t value = 0;
        ReadWhole(std::numeric_limits<T>::min(), static_cast<std::uint64_t>(std::numeric_limits<T>::max()),
                  value);
        out = static_cast<T>(value);
    } else {
        std::uint64_t value = 0;
        ReadUnsigned(std::numeric_limits<T>::max(), value);
        out = static_cast<T>(value);
    }
}

template <class T>
void ContentValue::Read(T& out) const {
    if constexpr (detail::ReadAsObject<T>) {
        ReadObject(out);
    } else if constexpr (detail::ReadAsValue<T>) {
        try {
            ReadContent(*this, out);
        } catch (const ResourceError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(e.what());
        }
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        ReadArithmetic(number);
        out = static_cast<T>(number);
    } else if constexpr (std::is_arithmetic_v<T>) {
        ReadArithmetic(out);
    } else if constexpr (detail::IsVector<T>::value) {
        ExpectArray();
        T items(Size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool item = false;  // std::vector<bool> hands out proxies
                (*this)[i].Read(item);
                items[i] = item;
            } else {
                (*this)[i].Read(items[i]);
            }
        }
        out = std::move(items);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (IsNull()) {
            out.reset();
        } else {
            Read(out.emplace());
        }
    } else if constexpr (detail::IsTextMap<T>::value) {
        T items;
        for (const std::string& key : Keys()) Member(key).Read(items[key]);
        out = std::move(items);
    } else {
        static_assert(sizeof(T) == 0,
                      "no ReadContent(ContentObject&, T&) or ReadContent(const ContentValue&, T&)");
    }
}

/// Reads `document` (the content of `source`) into `out`.
template <class T>
void ReadContentDocument(const nlohmann::ordered_json& document, std::string source, T& out) {
    ContentValue(document, std::move(source)).Read(out);
}

/// Calls `read` with the JSON document of the resource `path` (cached by `resources`); ResourceError when it
/// is missing or malformed.
void ReadContentFile(Resources& resources, std::string_view path,
                     const std::function<void(const ContentValue&)>& read);

}  // namespace engine
