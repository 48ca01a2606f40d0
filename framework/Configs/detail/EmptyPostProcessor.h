#pragma once
// The default post-processor of a config property.
#include "IConfigPostProcessor.h"

namespace corvela {

/// Does nothing.
class EmptyPostProcessor final : public IConfigPostProcessor {
public:
    void Process(AutoConfigurable&, const ConfigPropertyInfo&) override {}
};

}  // namespace corvela
