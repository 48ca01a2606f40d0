#pragma once
// The registration table of one auto-configurable class: its config properties in declaration order.
#include <string>
#include <string_view>
#include <vector>

#include "framework/Configs/ConfigPropertyInfo.h"

namespace corvela {

/// Config properties of a class, inherited ones included; build it with `ConfigClassBuilder`.
class ConfigClassDescriptor {
public:
    ConfigClassDescriptor(std::string_view className, std::vector<ConfigPropertyInfo> properties)
        : className(className), properties(std::move(properties)) {}

    /// The class's full name.
    std::string_view ClassName() const { return className; }
    /// The properties in declaration order.
    const std::vector<ConfigPropertyInfo>& Properties() const { return properties; }

private:
    std::string_view className;
    std::vector<ConfigPropertyInfo> properties;
};

}  // namespace corvela
