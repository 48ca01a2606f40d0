#pragma once
// Marks a config class: the configs module makes one instance of it and fills its config properties
// from config values at start-up.
namespace corvela {

class ConfigClassDescriptor;

/// Base of every auto-configurable class; the class names its config properties in a registration table.
class AutoConfigurable {
public:
    virtual ~AutoConfigurable() = default;
    /// The registration table of the runtime class (static storage; lives for the program).
    virtual const ConfigClassDescriptor& ConfigDescriptor() const = 0;
};

}  // namespace corvela
