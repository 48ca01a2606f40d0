#pragma once
// Marker of the options object handed to a window when it opens.

namespace corvela {

/// Base of every window's options; windows taking options cast to their own type.
class IWindowOptions {
public:
    virtual ~IWindowOptions() = default;
};

}  // namespace corvela
