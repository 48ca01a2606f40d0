#pragma once
// An "every_time" value always replaces the kept one (at equal priority).
#include "ConfigRule.h"

namespace corvela {

/// New type "every_time": replace; otherwise pass.
class EveryTimeRule final : public ConfigRule {
public:
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
};

}  // namespace corvela
