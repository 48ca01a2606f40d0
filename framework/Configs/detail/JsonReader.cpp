/*
 * Implements the non-template half of the JSON reader, the part that needs the JSON library's full
 * header. Thin accessors expose a node's kind, value and members to the templates, which are
 * expected to test the kind before fetching a value. The name helpers decide which member or type
 * a text refers to, and both error functions turn a JsonPath chain into the text of a
 * ConfigParseError. Nothing here keeps state between calls.
 */
#include "framework/Configs/detail/JsonReader.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace corvela::detail {

namespace {

// Folds ASCII letters only, whatever the locale; bytes of multi-byte UTF-8 characters pass
// unchanged, so accented letters still compare by case.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view TrimSpacesAndTabs(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Turns each "::" into one dot and keeps a single ':', so "ns::Type" and "ns.Type" both become
// "ns.Type".
std::string Dotted(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

// The links run from leaf to root, so they are collected first and printed in reverse, for example
// "$.items[2].name". The root has neither index nor member and adds nothing after "$".
std::string JsonPath::ToString() const {
    std::vector<const JsonPath*> chain;
    for (const JsonPath* node = this; node != nullptr; node = node->parent) {
        chain.push_back(node);
    }
    std::string out = "$";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const JsonPath& node = **it;
        if (node.index != static_cast<size_t>(-1)) {
            out += '[' + std::to_string(node.index) + ']';
        } else if (!node.member.empty()) {
            out += '.';
            out += node.member;
        }
    }
    return out;
}

JsonKind JsonKindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return JsonKind::Null;
        case Json::value_t::boolean:
            return JsonKind::Boolean;
        case Json::value_t::string:
            return JsonKind::Text;
        case Json::value_t::number_unsigned:
            return JsonKind::Unsigned;
        case Json::value_t::number_integer:
            return JsonKind::Signed;
        case Json::value_t::number_float:
            return JsonKind::Float;
        case Json::value_t::array:
            return JsonKind::Array;
        case Json::value_t::object:
            return JsonKind::Object;
        // Kinds without a case above, such as a discarded value, become Other, which the readers
        // reject as a mismatch.
        default:
            return JsonKind::Other;
    }
}

bool JsonBoolOf(const Json& value) {
    return value.get<bool>();
}

// The library converts between number kinds here without a range check, so the caller must have
// seen JsonKind::Unsigned first.
std::uint64_t JsonUnsignedOf(const Json& value) {
    return value.get<std::uint64_t>();
}

std::int64_t JsonSignedOf(const Json& value) {
    return value.get<std::int64_t>();
}

double JsonNumberOf(const Json& value) {
    return value.get<double>();
}

// The reference points into the document and is valid only while that node lives unchanged; a
// value that is not a string makes the library throw.
const std::string& JsonTextOf(const Json& value) {
    return value.get_ref<const std::string&>();
}

std::size_t JsonSizeOf(const Json& array) {
    return array.size();
}

// The library does not check the index on a const array, so it must be below JsonSizeOf(array).
const Json& JsonElementOf(const Json& array, std::size_t index) {
    return array[index];
}

const Json* JsonTypeMemberOf(const Json& object) {
    auto type = object.find("$type");
    return type == object.end() ? nullptr : &*type;
}

void VisitJsonMembers(const Json& object, void* context,
                      void (*visit)(void* context, const std::string& key, const Json& value)) {
    for (auto item = object.begin(); item != object.end(); ++item) {
        visit(context, item.key(), item.value());
    }
}

// Gives messages such as "At $.items[2]: expected a whole number, found string".
void ThrowJsonReadError(const JsonPath& path, std::string_view expected, const Json& found) {
    throw ConfigParseError("At " + path.ToString() + ": expected " + std::string(expected) + ", found " +
                           std::string(found.type_name()));
}

void ThrowJsonReadError(const JsonPath& path, const std::string& message) {
    throw ConfigParseError("At " + path.ToString() + ": " + message);
}

bool JsonNamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The exact lookup runs first, so with both "Name" and "name" present the spelling asked for wins.
// Otherwise the first case-insensitive match in iteration order is taken.
const Json* FindJsonMember(const Json& object, std::string_view name) {
    auto it = object.find(name);
    if (it != object.end()) {
        return &*it;
    }
    for (auto item = object.begin(); item != object.end(); ++item) {
        if (JsonNamesEqualIgnoringCase(item.key(), name)) {
            return &item.value();
        }
    }
    return nullptr;
}

bool JsonTypeNameMatches(std::string_view jsonTypeName, std::string_view cppTypeName) {
    // ", Assembly" is accepted and ignored: every type lives in one program here.
    return Dotted(TrimSpacesAndTabs(jsonTypeName.substr(0, jsonTypeName.find(',')))) == Dotted(cppTypeName);
}

// A null "$type" counts as absent. The comparison is case-sensitive, unlike the one for member
// names.
void CheckJsonTypeMember(const Json& object, std::string_view cppTypeName, const JsonPath& path) {
    auto type = object.find("$type");
    if (type == object.end() || type->is_null()) {
        return;
    }
    const JsonPath typePath{&path, "$type"};
    if (!type->is_string()) {
        ThrowJsonReadError(typePath, "a type name", *type);
    }
    const auto& typeName = type->get_ref<const std::string&>();
    if (JsonTypeNameMatches(typeName, cppTypeName)) {
        return;
    }
    std::string message;
    message.append(1, '"').append(typeName).append("\" is not compatible with ").append(cppTypeName);
    ThrowJsonReadError(typePath, message);
}

}  // namespace corvela::detail
