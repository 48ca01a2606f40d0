#pragma once
// Thrown when a window's template cannot be loaded.
#include <stdexcept>

namespace corvela {

/// No template exists for the window asked for; the message names it.
class WindowNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace corvela
