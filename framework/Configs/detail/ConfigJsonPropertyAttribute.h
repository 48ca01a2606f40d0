#pragma once
// The descriptor of a config property whose value text is parsed as JSON into the property's type.
#include "ConfigPropertyAttribute.h"

namespace corvela {

/// A JSON config property; the only kind that the filler fills.
class ConfigJsonPropertyAttribute final : public ConfigPropertyAttribute {
public:
    using ConfigPropertyAttribute::ConfigPropertyAttribute;
};

}  // namespace corvela
