#pragma once
// JSON text for saves: the parser keeps repeated member names (the save reader must see a second "header"
// to refuse it) and limits nesting.
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace corvela::detail {

/// Deepest nesting of objects and arrays a save document may have.
inline constexpr int MaxSaveNesting = 100;

/// Parses one JSON value; members with the same name are all kept, in order. Throws std::runtime_error on
/// invalid text or nesting deeper than MaxSaveNesting.
nlohmann::ordered_json ParseJsonText(std::string_view utf8);

}  // namespace corvela::detail
