#pragma once
// The key-not-found kind of lookup failure; the property filler tells it apart from every other error.
#include <stdexcept>
#include <string>

namespace corvela {

/// Raised by a config source that holds no value for the requested key.
class ConfigKeyNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace corvela
