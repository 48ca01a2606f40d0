/*
 * Turns a save tree into BSON bytes and back. Writing recurses through the tree, pushing zero
 * placeholders for type bytes and document lengths and filling them in once the value is known.
 * Reading recurses through the bytes, handing each level an exclusive limit so that a nested value
 * cannot reach past the document holding it. Both directions cap the depth at MaxSaveNesting and
 * throw std::runtime_error on bad input; a throw while writing leaves the bytes appended so far in
 * the output vector.
 */
#include "framework/Saves/detail/Bson.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/Saves/detail/DateTime.h"
#include "framework/Saves/detail/JsonText.h"

namespace corvela::detail {

namespace {

using ordered_json = nlohmann::ordered_json;

// Unscoped over std::uint8_t so that the constants can be stored as bytes and matched against raw
// type bytes. A new type needs a case in ReadValue and in CountElements as well as in the writer.
enum Type : std::uint8_t {
    Double = 0x01,
    String = 0x02,
    Document = 0x03,
    Array = 0x04,
    Binary = 0x05,
    Boolean = 0x08,
    UtcDateTime = 0x09,
    Null = 0x0A,
    Int32 = 0x10,
    Int64 = 0x12,
};

// Being [[noreturn]] lets callers go on without a return, as the default case of ReadValue does.
[[noreturn]] void Invalid(const std::string& what) {
    throw std::runtime_error("Invalid BSON: " + what);
}

// Appends to the caller's vector after whatever it already holds, so positions are absolute
// offsets into it, not offsets from the document's start.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out(out) {}

    // Objects and arrays share this path because BSON stores an array as a document named by
    // decimal index: [true, null] gets the names "0" and "1". An empty container takes 5 bytes, 05
    // 00 00 00 00.
    void WriteDocument(const ordered_json& value, int depth) {
        if (depth > MaxSaveNesting) throw std::runtime_error("Save tree is nested too deeply for BSON");
        const size_t start = Reserve();
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) WriteElement(it.key(), it.value(), depth);
        } else {
            size_t index = 0;
            for (const auto& element : value) WriteElement(std::to_string(index++), element, depth);
        }
        out.push_back(0);
        // The stored length counts its own four bytes and the terminator, so patching has to
        // follow the final zero.
        Patch(start);
    }

private:
    // Layout is type byte, NUL-terminated name, value. As a whole document {"a": 1} becomes 0C 00
    // 00 00, 10, 61 00, 01 00 00 00, 00: twelve bytes.
    void WriteElement(const std::string& name, const ordered_json& value, int depth) {
        const size_t typeAt = out.size();
        out.push_back(0);
        // A name has no length prefix and ends at its first NUL, so an embedded one would make the
        // rest of the name read as the value.
        if (name.find('\0') != std::string::npos)
            throw std::runtime_error("BSON member names cannot contain a NUL byte");
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        switch (value.type()) {
            case ordered_json::value_t::null:
                out[typeAt] = Null;
                break;
            case ordered_json::value_t::boolean:
                out[typeAt] = Boolean;
                out.push_back(value.get<bool>() ? 1 : 0);
                break;
            case ordered_json::value_t::number_integer:
                WriteInteger(typeAt, value.get<std::int64_t>());
                break;
            // nlohmann keeps non-negative parsed integers as unsigned, so ordinary numbers arrive
            // here too; the range check must come before the signed cast, which would turn large
            // values negative.
            case ordered_json::value_t::number_unsigned: {
                const auto v = value.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    throw std::runtime_error("Integer " + std::to_string(v) + " does not fit BSON's 64 bits");
                WriteInteger(typeAt, static_cast<std::int64_t>(v));
                break;
            }
            case ordered_json::value_t::number_float:
                out[typeAt] = Double;
                Le(std::bit_cast<std::uint64_t>(value.get<double>()), 8);
                break;
            case ordered_json::value_t::string: {
                out[typeAt] = String;
                const auto& text = value.get_ref<const std::string&>();
                // A string's length includes the trailing NUL: "hi" is written as 3, then 68 69
                // 00. Embedded NULs survive because readers go by the length.
                Le(CheckedSize(text.size() + 1), 4);
                out.insert(out.end(), text.begin(), text.end());
                out.push_back(0);
                break;
            }
            case ordered_json::value_t::object:
                // The marker test has to come before the plain object case, or dates would be
                // written as nested documents.
                if (IsDateTime(value)) {
                    out[typeAt] = UtcDateTime;
                    Le(static_cast<std::uint64_t>(DateTimeMillis(value)), 8);
                } else {
                    out[typeAt] = Document;
                    WriteDocument(value, depth + 1);
                }
                break;
            case ordered_json::value_t::array:
                out[typeAt] = Array;
                WriteDocument(value, depth + 1);
                break;
            case ordered_json::value_t::binary: {
                out[typeAt] = Binary;
                const auto& bytes = value.get_binary();
                // Unlike a string's, this length covers the payload alone, without the subtype
                // byte. A missing subtype is written as 0 and reads back as an explicit 0.
                Le(CheckedSize(bytes.size()), 4);
                out.push_back(bytes.has_subtype() ? static_cast<std::uint8_t>(bytes.subtype()) : 0);
                out.insert(out.end(), bytes.begin(), bytes.end());
                break;
            }
            case ordered_json::value_t::discarded:
                throw std::runtime_error("A discarded value cannot be saved");
        }
    }

    // Width follows the value, not the type it was stored with: 2147483647 takes four bytes,
    // 2147483648 takes eight.
    void WriteInteger(size_t typeAt, std::int64_t v) {
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            out[typeAt] = Int32;
            Le(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 4);
        } else {
            out[typeAt] = Int64;
            Le(static_cast<std::uint64_t>(v), 8);
        }
    }

    // BSON lengths are signed 32-bit, so 2147483647 is the largest accepted.
    static std::uint64_t CheckedSize(size_t size) {
        if (size > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error("Save value is too large for BSON");
        return size;
    }

    // Shifting puts the lowest byte first whatever the host's byte order: 258 in four bytes is 02
    // 01 00 00. The buffer limits `bytes` to 8.
    void Le(std::uint64_t v, int bytes) {
        std::uint8_t buffer[8];
        for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<std::uint8_t>(v >> (8 * i));
        out.insert(out.end(), buffer, buffer + bytes);
    }

    // Returns an offset because later appends may reallocate the vector and would leave a pointer
    // dangling.
    size_t Reserve() {
        const size_t at = out.size();
        out.insert(out.end(), 4, 0);
        return at;
    }

    void Patch(size_t start) {
        const auto length = static_cast<std::uint32_t>(CheckedSize(out.size() - start));
        for (int i = 0; i < 4; ++i)
            out[start + static_cast<size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    }

    std::vector<std::uint8_t>& out;
};

// Borrows the input, which must outlive the reader. Helpers rely on pos <= limit <= bytes.size();
// the unsigned `limit - pos` would wrap otherwise.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    ordered_json ReadRoot() {
        ordered_json root = ordered_json::object();
        const size_t end = ReadDocumentInto(root, 0, bytes.size(), 0);
        if (end != bytes.size()) Invalid("the document is shorter than its input");
        return root;
    }

private:
    // Reads the document starting at `pos` and lying within [pos, limit); returns the offset after it.
    size_t ReadDocumentInto(ordered_json& target, size_t pos, size_t limit, int depth) {
        if (depth > MaxSaveNesting) Invalid("documents are nested too deeply");
        // Five bytes are the length plus the terminator; checking first keeps the read of the
        // length inside the input.
        if (limit - pos < 5) Invalid("a document needs at least 5 bytes");
        const std::uint32_t length = static_cast<std::uint32_t>(Le(pos, 4));
        // Read as unsigned, a negative length becomes huge and fails the upper bound.
        if (length < 5 || length > limit - pos) Invalid("a document length runs past its container");
        const size_t end = pos + length;
        if (bytes[end - 1] != 0) Invalid("a document is not terminated");
        pos += 4;
        // ordered_json keeps object members in a vector, which is why objects can be reserved like
        // arrays.
        if (target.is_array())
            target.get_ref<ordered_json::array_t&>().reserve(CountElements(pos, end - 1));
        else
            target.get_ref<ordered_json::object_t&>().reserve(CountElements(pos, end - 1));
        while (pos < end - 1) {
            const std::uint8_t type = bytes[pos++];
            const size_t nameEnd = FindNul(pos, end - 1);
            std::string name(reinterpret_cast<const char*>(bytes.data() + pos), nameEnd - pos);
            pos = nameEnd + 1;
            ordered_json value;
            pos = ReadValue(type, value, pos, end - 1, depth);
            if (target.is_array()) {
                target.get_ref<ordered_json::array_t&>().push_back(std::move(value));
            } else {
                // Uses the vector's own emplace_back, not the map-style emplace, which searches
                // for the key on each insert and would drop repeated names.
                target.get_ref<ordered_json::object_t&>().emplace_back(std::move(name), std::move(value));
            }
        }
        if (pos != end - 1) Invalid("an element runs past its document");
        return end;
    }

    // Fills `value` and returns the offset just after it. Here `limit` is the offset of the
    // enclosing document's terminator, so no value can swallow that byte.
    size_t ReadValue(std::uint8_t type, ordered_json& value, size_t pos, size_t limit, int depth) {
        switch (type) {
            case Double:
                Need(pos, 8, limit);
                value = std::bit_cast<double>(Le(pos, 8));
                return pos + 8;
            case String: {
                Need(pos, 4, limit);
                const auto length = static_cast<std::uint32_t>(Le(pos, 4));
                pos += 4;
                // Length 1 is the empty string, holding just its NUL; 0 would make the index of
                // the terminator check wrong.
                if (length < 1 || length > limit - pos) Invalid("a string length runs past its document");
                if (bytes[pos + length - 1] != 0) Invalid("a string is not terminated");
                value = std::string(reinterpret_cast<const char*>(bytes.data() + pos), length - 1);
                return pos + length;
            }
            // The value must become an empty object or array before the call, since
            // ReadDocumentInto picks how to append from the target's type.
            case Document:
                value = ordered_json::object();
                return ReadDocumentInto(value, pos, limit, depth + 1);
            case Array:
                value = ordered_json::array();
                return ReadDocumentInto(value, pos, limit, depth + 1);
            case Binary: {
                // Covers the four length bytes and the subtype together, so both reads below are
                // within bounds.
                Need(pos, 5, limit);
                const auto length = static_cast<std::uint32_t>(Le(pos, 4));
                const std::uint8_t subtype = bytes[pos + 4];
                pos += 5;
                if (length > limit - pos) Invalid("binary data runs past its document");
                std::vector<std::uint8_t> data(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
                value = ordered_json::binary(std::move(data), subtype);
                return pos + length;
            }
            case Boolean:
                Need(pos, 1, limit);
                if (bytes[pos] > 1) Invalid("a boolean is neither 0 nor 1");
                value = bytes[pos] == 1;
                return pos + 1;
            case UtcDateTime:
                Need(pos, 8, limit);
                // Any 64-bit count is accepted here; the clock's range is checked when
                // ReadDateTime converts the marker.
                value = MakeDateTimeMillis(static_cast<std::int64_t>(Le(pos, 8)));
                return pos + 8;
            case Null:
                value = nullptr;
                return pos;
            case Int32:
                Need(pos, 4, limit);
                // Narrowing to 32 bits before the signed cast restores the sign: FF FF FF FF gives
                // -1, not 4294967295.
                value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Le(pos, 4)));
                return pos + 4;
            case Int64:
                Need(pos, 8, limit);
                value = static_cast<std::int64_t>(Le(pos, 8));
                return pos + 8;
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", type);
                Invalid(std::string("unsupported element type ") + hex);
            }
        }
    }

    // How many elements lie in [pos, limit), found by skipping over them; stops quietly at anything
    // malformed, which the full read then reports. Growing containers element by element would copy every
    // member name.
    size_t CountElements(size_t pos, size_t limit) const {
        size_t count = 0;
        while (pos < limit) {
            const std::uint8_t type = bytes[pos++];
            const void* nul = std::memchr(bytes.data() + pos, 0, limit - pos);
            if (nul == nullptr) break;
            pos = static_cast<size_t>(static_cast<const std::uint8_t*>(nul) - bytes.data()) + 1;
            size_t size = 0;
            switch (type) {
                case Double:
                case UtcDateTime:
                case Int64:
                    size = 8;
                    break;
                case Int32:
                    size = 4;
                    break;
                case Boolean:
                    size = 1;
                    break;
                case Null:
                    size = 0;
                    break;
                case String:
                case Document:
                case Array:
                case Binary:
                    if (limit - pos < 4) return count + 1;
                    // String and binary lengths leave out their prefixes, so 4 or 5 is added; a
                    // document's length already includes its own. "hi" stores 3 and occupies 7
                    // bytes.
                    size = static_cast<size_t>(Le(pos, 4)) + (type == String ? 4 : type == Binary ? 5 : 0);
                    break;
                default:
                    return count + 1;
            }
            ++count;
            if (size > limit - pos) break;
            pos += size;
        }
        return count;
    }

    // Compares against the remaining space because `pos + count` could wrap.
    void Need(size_t pos, size_t count, size_t limit) const {
        if (count > limit - pos) Invalid("a value runs past its document");
    }

    // The result is below `limit`, so the offset after the NUL is at most `limit` and the value
    // checks can subtract from it.
    size_t FindNul(size_t pos, size_t limit) const {
        const auto* start = bytes.data() + pos;
        const void* nul = std::memchr(start, 0, limit - pos);
        if (nul == nullptr) Invalid("a member name is not terminated");
        return pos + static_cast<size_t>(static_cast<const std::uint8_t*>(nul) - start);
    }

    // Does no bounds check; callers must have verified that `count` bytes remain.
    std::uint64_t Le(size_t pos, int count) const {
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<std::uint64_t>(bytes[pos + static_cast<size_t>(i)]) << (8 * i);
        return v;
    }

    std::span<const std::uint8_t> bytes;
};

}  // namespace

// The root goes straight to WriteDocument, so a root that is itself a date marker is written as a
// document with an integer member, not as a date-time.
void WriteBson(const ordered_json& document, std::vector<std::uint8_t>& out) {
    if (!document.is_object()) throw std::runtime_error("Only an object can be written as a BSON document");
    Writer(out).WriteDocument(document, 0);
}

std::vector<std::uint8_t> ToBson(const ordered_json& document) {
    std::vector<std::uint8_t> out;
    out.reserve(256);
    WriteBson(document, out);
    return out;
}

// The returned tree holds copies, so the input may be released afterwards.
ordered_json FromBson(std::span<const std::uint8_t> bytes) {
    return Reader(bytes).ReadRoot();
}

}  // namespace corvela::detail
