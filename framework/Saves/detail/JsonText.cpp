/*
 * Turns JSON text into a tree by letting nlohmann's SAX parser drive a builder. Scalar events go
 * through Add and container starts through Open; both rely on Insert to place the value in the
 * root or in the innermost open container. The stack holds the path of open containers, and a
 * member name waits in pendingKey until its value arrives. Syntax errors make the parser return
 * false, while excess nesting throws straight out of the event.
 */
#include "framework/Saves/detail/JsonText.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace corvela::detail {

namespace {

using ordered_json = nlohmann::ordered_json;

// Builds the tree like nlohmann's own DOM parser, except that members are appended to the object's
// storage directly so a repeated name is kept instead of overwriting the first.
class DuplicateKeepingBuilder final : public nlohmann::json_sax<ordered_json> {
public:
    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(ordered_json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(ordered_json::object()); }
    bool key(string_t& value) override {
        pendingKey = std::move(value);
        return true;
    }
    bool end_object() override {
        stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(ordered_json::array()); }
    bool end_array() override {
        stack.pop_back();
        return true;
    }

    // Returning false ends the parse and makes sax_parse return false. The text is copied because
    // ParseJsonText throws it only after the parser has returned.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        message = error.what();
        return false;
    }

    ordered_json root;
    std::string message;

private:
    bool Open(ordered_json container) {
        // Checked before the push, so with a limit of 100 the hundredth nested container still
        // opens and the next one throws. Scalars add no depth.
        if (static_cast<int>(stack.size()) >= MaxSaveNesting)
            throw std::runtime_error("JSON text is nested deeper than " + std::to_string(MaxSaveNesting) +
                                     " levels");
        stack.push_back(Insert(std::move(container)));
        return true;
    }

    bool Add(ordered_json value) {
        Insert(std::move(value));
        return true;
    }

    // Pointers on the stack stay valid: a container only grows while it is the innermost open one.
    ordered_json* Insert(ordered_json value) {
        // With nothing open this is the document's top-level value, which may also be a plain
        // scalar.
        if (stack.empty()) {
            root = std::move(value);
            return &root;
        }
        ordered_json& parent = *stack.back();
        if (parent.is_array()) {
            auto& array = parent.get_ref<ordered_json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& members = parent.get_ref<ordered_json::object_t&>();
        // This is the append of the underlying vector, which does not look for the name first:
        // {"a":1,"a":2} ends with two members called "a". The moved-out pendingKey is refilled by
        // the next key event.
        members.emplace_back(std::move(pendingKey), std::move(value));
        return &members.back().second;
    }

    std::vector<ordered_json*> stack;
    std::string pendingKey;
};

}  // namespace

ordered_json ParseJsonText(std::string_view utf8) {
    DuplicateKeepingBuilder builder;
    if (!ordered_json::sax_parse(utf8, &builder)) throw std::runtime_error(builder.message);
    // The root is a member of the local builder, so without the explicit move the whole tree would
    // be copied.
    return std::move(builder.root);
}

}  // namespace corvela::detail
