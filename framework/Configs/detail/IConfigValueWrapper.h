#pragma once
// One value of a config source, as its text.
#include <string>

namespace corvela {

/// A config value; the text is fixed when the wrapper is made.
class IConfigValueWrapper {
public:
    virtual ~IConfigValueWrapper() = default;
    /// The value text (after the source's preprocessing).
    virtual const std::string& StringValue() const = 0;
};

}  // namespace corvela
