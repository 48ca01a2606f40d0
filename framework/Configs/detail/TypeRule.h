#pragma once
// The last word: the meta type with the higher rank wins.
#include "ConfigRule.h"

namespace corvela {

/// New rank higher: replace; lower: keep; equal: pass.
class TypeRule final : public ConfigRule {
public:
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;
};

}  // namespace corvela
