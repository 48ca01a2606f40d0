#pragma once
// A check that a config value can be played, not only parsed.
#include <string_view>

namespace corvela {

class AutoConfigurable;
class ConfigPropertyInfo;

/// Checks properties of config objects as they are filled. A value that fails is refused for its key
/// and the next source (the cached value, then the packaged one) is tried. Main thread.
class IConfigValidator {
public:
    virtual ~IConfigValidator() = default;
    /// Throws (the reason) when `property` of `filled`, just assigned, cannot be used. The properties
    /// declared before it hold their final values.
    virtual void Check(const AutoConfigurable& filled, const ConfigPropertyInfo& property) const = 0;
};

}  // namespace corvela
