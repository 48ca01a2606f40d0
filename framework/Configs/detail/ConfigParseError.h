#pragma once
// A config text that is not valid JSON, or does not fit the target type.
#include <stdexcept>

namespace corvela {

/// Raised by the config parser; the message names the JSON path and what was expected there.
class ConfigParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace corvela
