#pragma once
// Small text rules shared by the config sources.
#include <string>
#include <string_view>

namespace corvela::detail {

/// Lower-cases ASCII letters (config keys are ASCII; other bytes stay as they are).
std::string ToLowerInvariant(std::string_view text);
/// True when `text` is empty or only white space.
bool IsBlank(std::string_view text);
/// `text` without leading and trailing white space.
std::string_view Trim(std::string_view text);
/// "True" or "False", the way the config log lines spell a flag.
const char* TrueFalse(bool value);

}  // namespace corvela::detail
