/*
 * Reads JSON content into C++ values and reports each mismatch as a ResourceError carrying the
 * source and a JSON pointer to the spot. A ContentValue points at a node without owning it, so the
 * document has to outlive it; stepping into an element or member extends the path. ContentObject
 * adds a record of the keys that were asked for. Once the fields are read, RejectUnknownKeys
 * compares that record with the keys present, which turns a misspelt key into an error.
 */
#include "engine/resources/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/resources/JsonGlm.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// type_name() says "number" for whole and fractional values alike, so range errors print the value
// with dump() instead.
std::string Expected(std::string_view what, const nlohmann::ordered_json& node) {
    return "expected " + std::string(what) + ", but is " + std::string(node.type_name());
}

}  // namespace

bool IsContentComment(std::string_view key) {
    return !key.empty() && key.front() == '_';
}

// Escapes a key in one pass over the input, so the "~" of an escape is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string JsonPointerSegment(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (char c : segment) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

ContentValue::ContentValue(const nlohmann::ordered_json& node, std::string source, std::string path)
    : node(&node), source(std::move(source)), path(std::move(path)) {}

bool ContentValue::IsNull() const {
    return node->is_null();
}
bool ContentValue::IsObject() const {
    return node->is_object();
}
bool ContentValue::IsArray() const {
    return node->is_array();
}
bool ContentValue::IsString() const {
    return node->is_string();
}
bool ContentValue::IsNumber() const {
    return node->is_number();
}

// Always throws. The readers rely on this: they go on to convert or index the node right after a
// failed check.
void ContentValue::Fail(const std::string& message) const {
    throw ResourceError(source, path, message);
}

void ContentValue::Read(bool& out) const {
    if (!node->is_boolean()) Fail(Expected("true or false", *node));
    out = node->get<bool>();
}

void ContentValue::Read(std::int64_t& out) const {
    ReadWhole(std::numeric_limits<std::int64_t>::min(),
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()), out);
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed, so each
// branch checks one end of the range. With -128 to 127, 200 fails against max in the first branch
// and -200 against min in the second. This needs a min of 0 or less and a max that fits
// std::int64_t. A fraction such as 5.0 is not a whole number here.
void ContentValue::ReadWhole(std::int64_t min, std::uint64_t max, std::int64_t& out) const {
    if (node->is_number_unsigned()) {
        const auto value = node->get<std::uint64_t>();
        if (value > max)
            Fail("expected a whole number up to " + std::to_string(max) + ", but is " + node->dump());
        out = static_cast<std::int64_t>(value);
        return;
    }
    if (!node->is_number_integer()) Fail(Expected("a whole number", *node));
    const auto value = node->get<std::int64_t>();
    if (value < min) Fail("expected a whole number from " + std::to_string(min) + ", but is " + node->dump());
    out = value;
}

void ContentValue::ReadUnsigned(std::uint64_t max, std::uint64_t& out) const {
    if (!node->is_number_unsigned()) {
        // A negative number gets its own message, since "expected a whole number, but is number"
        // would not explain the refusal.
        if (node->is_number_integer()) Fail("expected a whole number from 0, but is " + node->dump());
        Fail(Expected("a whole number", *node));
    }
    const auto value = node->get<std::uint64_t>();
    if (value > max)
        Fail("expected a whole number up to " + std::to_string(max) + ", but is " + node->dump());
    out = value;
}

void ContentValue::Read(double& out) const {
    if (!node->is_number()) Fail(Expected("a number", *node));
    out = node->get<double>();
}

void ContentValue::Read(float& out) const {
    double value = 0;
    Read(value);
    // Checked while still a double, because converting a finite value beyond float's range is
    // undefined. 1e39 fails, as the largest float is about 3.4e38.
    if (std::isfinite(value) && std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail("the number " + node->dump() + " is too large");
    out = static_cast<float>(value);
}

void ContentValue::Read(std::string& out) const {
    if (!node->is_string()) Fail(Expected("a text", *node));
    out = node->get<std::string>();
}

// Accepts an array of exactly N numbers or an object with the first N of the names x, y, z, w. A
// failure can leave out partly written.
template <int N>
void ContentValue::ReadFloats(float* out) const {
    static constexpr const char* names[] = {"x", "y", "z", "w"};
    // Content is full of these: an array of plain numbers is read without making a value (and its path) per
    // element; anything else takes the checked way below, which also says what is wrong.
    if (node->is_array() && node->size() == static_cast<std::size_t>(N)) {
        int read = 0;
        for (; read < N; ++read) {
            const auto& element = (*node)[static_cast<std::size_t>(read)];
            // Leaving the loop early is not an error yet: the checked path starts over from
            // element 0 and overwrites what was stored. For [1, "a", 3] it then fails at "/1".
            if (!element.is_number()) break;
            const double value = element.get<double>();
            if (std::isfinite(value) &&
                std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
                break;
            out[read] = static_cast<float>(value);
        }
        if (read == N) return;
    }
    const std::string expected = "expected an array of " + std::to_string(N) + " numbers";
    if (node->is_object()) {
        ContentObject object(*this);
        for (int i = 0; i < N; ++i) {
            // Zeroed first, so a component that Field leaves unset ends up 0 instead of keeping
            // what out held before.
            out[i] = 0.0f;
            object.Field(names[i], out[i]);
        }
        object.RejectUnknownKeys();
        return;
    }
    if (!node->is_array()) Fail(expected + ", but is " + node->type_name());
    if (node->size() != static_cast<std::size_t>(N))
        Fail(expected + ", but has " + std::to_string(node->size()));
    for (int i = 0; i < N; ++i) (*this)[static_cast<std::size_t>(i)].Read(out[i]);
}

// The vector overloads pass the address of x and depend on glm storing the components next to each
// other.
void ContentValue::Read(glm::vec2& out) const {
    ReadFloats<2>(&out.x);
}
void ContentValue::Read(glm::vec3& out) const {
    ReadFloats<3>(&out.x);
}
void ContentValue::Read(glm::vec4& out) const {
    ReadFloats<4>(&out.x);
}

// The element count picks the format: three numbers are Euler angles in degrees, four a
// quaternion. The object form that ReadFloats allows is refused here.
void ContentValue::Read(glm::quat& out) const {
    if (node->is_array() && node->size() == 3) {
        glm::vec3 euler;
        Read(euler);
        out = EulerDegreesToQuat(euler);
        return;
    }
    if (!node->is_array() || node->size() != 4)
        Fail(Expected("Euler degrees [x, y, z] or a quaternion [x, y, z, w]", *node));
    glm::vec4 v;
    Read(v);
    // Content puts w last while glm's constructor takes it first. Normalising lets content give
    // any non-zero length: [0, 0, 0, 2] becomes the identity rotation.
    out = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
}

void ContentValue::ExpectArray() const {
    if (!node->is_array()) Fail(Expected("an array", *node));
}

std::size_t ContentValue::Size() const {
    ExpectArray();
    return node->size();
}

ContentValue ContentValue::operator[](std::size_t index) const {
    ExpectArray();
    if (index >= node->size()) Fail("has no element " + std::to_string(index));
    return {(*node)[index], source, path + "/" + std::to_string(index)};
}

// Keys come unescaped and in document order, including comment keys that start with an underscore.
std::vector<std::string> ContentValue::Keys() const {
    if (!node->is_object()) Fail(Expected("an object", *node));
    std::vector<std::string> keys;
    keys.reserve(node->size());
    for (const auto& item : node->items()) keys.push_back(item.key());
    return keys;
}

// For required members: a missing key is reported at the path it would have had. A null member is
// returned as a value, unlike in Find.
ContentValue ContentValue::Member(std::string_view key) const {
    if (!node->is_object()) Fail(Expected("an object", *node));
    const auto it = node->find(key);
    const std::string at = path + "/" + JsonPointerSegment(key);
    if (it == node->end()) throw ResourceError(source, at, "missing");
    return {*it, source, at};
}

// Treats null like an absent key, so callers cannot tell the two apart.
std::optional<ContentValue> ContentValue::Find(std::string_view key) const {
    if (!node->is_object()) Fail(Expected("an object", *node));
    const auto it = node->find(key);
    if (it == node->end() || it->is_null()) return std::nullopt;
    return ContentValue(*it, source, path + "/" + JsonPointerSegment(key));
}

ContentObject::ContentObject(ContentValue value) : value(std::move(value)) {
    // this-> is needed because the parameter has the same name and has already been moved from.
    if (!this->value.IsObject()) this->value.Fail(Expected("an object", this->value.Json()));
}

std::optional<ContentValue> ContentObject::Find(std::string_view key) {
    // Recorded before the lookup, so a key counts as known even when it is absent or null.
    Accept(key);
    return value.Find(key);
}

void ContentObject::Accept(std::string_view key) {
    if (std::find(read.begin(), read.end(), key) == read.end()) read.emplace_back(key);
}

void ContentObject::Fail(std::string_view key, const std::string& message) const {
    throw ResourceError(value.Source(), value.Path() + "/" + JsonPointerSegment(key), message);
}

// Call it after every field has been asked for, or valid keys are refused. If only "speed" was
// read, {"speed": 1, "_note": "x", "sped": 2} passes the first two and fails at "/sped".
void ContentObject::RejectUnknownKeys() const {
    for (const auto& item : value.Json().items()) {
        const std::string& key = item.key();
        if (IsContentComment(key) || std::find(read.begin(), read.end(), key) != read.end()) continue;
        Fail(key, "unknown key \"" + key + "\"");
    }
}

void ReadContentFile(Resources& resources, std::string_view path,
                     const std::function<void(const ContentValue&)>& read) {
    // Held in a local so the document stays alive during the callback. Values passed to read point
    // into it and should not be kept afterwards.
    const auto document = resources.LoadJson(path);
    read(ContentValue(*document, std::string(path)));
}

template <class T>
T RawJsonAs(const nlohmann::ordered_json& value) {
    return value.get<T>();
}
// The template body is visible only in this file, so other files can link against just the types
// instantiated here; a new type needs its own line. Conversion errors are nlohmann's exceptions,
// without source or path.
template bool RawJsonAs<bool>(const nlohmann::ordered_json&);
template int RawJsonAs<int>(const nlohmann::ordered_json&);
template float RawJsonAs<float>(const nlohmann::ordered_json&);
template std::string RawJsonAs<std::string>(const nlohmann::ordered_json&);
template glm::vec2 RawJsonAs<glm::vec2>(const nlohmann::ordered_json&);

std::string RawJsonText(const nlohmann::ordered_json& value) {
    return value.dump();
}

}  // namespace engine
