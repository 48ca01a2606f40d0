#pragma once
// Read side of the window list, for services that only need to know whether a window is up.

namespace corvela {

/// Tells whether any window is open.
class IWindowsChecker {
public:
    virtual ~IWindowsChecker() = default;
    /// True while some window created by the builder is neither closed nor destroyed.
    virtual bool IsAnyWindowsOpened() const = 0;
};

}  // namespace corvela
