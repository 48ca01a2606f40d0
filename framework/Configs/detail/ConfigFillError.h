#pragma once
// A config property that could not be filled; the error that caused it is nested inside.
#include <stdexcept>

namespace corvela {

/// Raised by a property filler; the property keeps its previous value.
class ConfigFillError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace corvela
