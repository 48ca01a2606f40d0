#include "framework/Saves/detail/JsonText.h"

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

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        message = error.what();
        return false;
    }

    ordered_json root;
    std::string message;

private:
    bool Open(ordered_json container) {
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
        members.emplace_back(std::move(pendingKey), std::move(value));
        return &members.back().second;
    }

    std::vector<ordered_json*> stack;
    std::string pendingKey;
};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

constexpr char32_t Replacement = 0xFFFD;

}  // namespace

ordered_json ParseJsonText(std::string_view utf8) {
    DuplicateKeepingBuilder builder;
    if (!ordered_json::sax_parse(utf8, &builder)) throw std::runtime_error(builder.message);
    return std::move(builder.root);
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() / 2 + 4);
    const size_t units = bytes.size() / 2;
    auto unit = [&](size_t i) { return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    size_t i = 0;
    if (units > 0 && unit(0) == 0xFEFF) i = 1;
    for (; i < units; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
                ++i;
            } else {
                AppendUtf8(out, Replacement);
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, Replacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, Replacement);
    return out;
}

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size() * 2);
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        char32_t cp = extra == 0   ? lead
                      : extra == 1 ? (lead & 0x1F)
                      : extra == 2 ? (lead & 0x0F)
                                   : (lead & 0x07);
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (valid && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            AppendUtf16(out, Replacement);
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUtf16(out, 0xD800 + (cp >> 10));
            AppendUtf16(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUtf16(out, cp);
        }
    }
    return out;
}

}  // namespace corvela::detail
