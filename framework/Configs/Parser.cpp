/*
 * Parses config text and hands the document to the target's reader, which fills the object.
 */
#include "framework/Configs/Parser.h"

#include <nlohmann/json.hpp>

#include <string>

namespace corvela {

void Parser::ParseJsonInto(std::string_view text, const JsonTarget& target) const {
    detail::Json document;
    try {
        // The flags turn exceptions on and skip comments; empty text is a parse error too.
        document = detail::Json::parse(text, nullptr, true, true);
    } catch (const detail::Json::parse_error& error) {
        throw ConfigParseError(std::string("Config text is not valid JSON: ") + error.what());
    }
    if (document.is_null()) {
        throw ConfigParseError("Config text is null");
    }
    target.read(document, target.object);
}

}  // namespace corvela
