#pragma once
// A step run on one config property after every property of its object has been filled.
namespace corvela {

class AutoConfigurable;
class ConfigPropertyInfo;

/// Post-processes one filled property; a new instance is made for every use.
class IConfigPostProcessor {
public:
    virtual ~IConfigPostProcessor() = default;
    /// `container` is the filled object, `pi` the property of it to post-process.
    virtual void Process(AutoConfigurable& container, const ConfigPropertyInfo& pi) = 0;
};

}  // namespace corvela
