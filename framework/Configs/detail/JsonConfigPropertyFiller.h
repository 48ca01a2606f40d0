#pragma once
// The filler of JSON config properties: the value text is parsed as JSON into the property's type.
#include "ConfigPropertyFiller.h"

namespace corvela {

/// Accepts every property type; parses with the config parser.
class JsonConfigPropertyFiller final : public ConfigPropertyFiller {
public:
    using ConfigPropertyFiller::ConfigPropertyFiller;

protected:
    void CheckType(const ConfigPropertyInfo&) const override {}
    ParseOperation ChooseParse(const ConfigPropertyInfo& property) const override;
};

}  // namespace corvela
