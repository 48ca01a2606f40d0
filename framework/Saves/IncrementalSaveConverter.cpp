/*
 * Reads the version from a save document's header and uses it to decide on and run one conversion
 * step. CanConvert passes the version to CanConvertFromVersion; Convert stamps the goal version
 * first and then calls ConvertInternal, so the conversion itself already sees the new number.
 */
#include "framework/Saves/detail/IncrementalSaveConverter.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "framework/Saves/detail/JsonValues.h"

namespace corvela {

// A document without a header or version gives nullopt, while a header of another kind or an
// unreadable number throws.
std::optional<std::int32_t> IncrementalSaveConverter::HeaderVersion(const nlohmann::ordered_json& tree) {
    if (!tree.is_object()) return std::nullopt;
    const auto header = tree.find("header");
    if (header == tree.end()) return std::nullopt;
    if (!header->is_object())
        throw std::runtime_error("The save header is not an object but " + detail::KindOf(*header));
    const auto version = header->find("serializationVersion");
    if (version == header->end()) return std::nullopt;
    try {
        return detail::ReadInt32(*version);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("Error reading header.serializationVersion: ") + error.what());
    }
}

bool IncrementalSaveConverter::CanConvert(const nlohmann::ordered_json& tree) const {
    const auto version = HeaderVersion(tree);
    // Without a version the answer is false, and CanConvertFromVersion is not asked.
    return version && CanConvertFromVersion(*version);
}

void IncrementalSaveConverter::Convert(nlohmann::ordered_json& tree) const {
    // Decimal text, as documents written by older builds carry it; the reader accepts numbers in text form.
    tree["header"]["serializationVersion"] = std::to_string(GoalVersion());
    ConvertInternal(tree);
}

}  // namespace corvela
