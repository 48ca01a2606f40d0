#pragma once
// Higher priority wins before anything else is compared.
#include "ConfigRule.h"

namespace corvela {

/// New priority greater: replace; smaller: keep; equal: pass.
class PriorityRule final : public ConfigRule {
public:
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
};

}  // namespace corvela
