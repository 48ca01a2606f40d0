#pragma once
// A "single_version" value replaces the kept one during the first run after an update.
#include <memory>

#include "ConfigRule.h"
#include "framework/Configs/IVersionProvider.h"

namespace corvela {

/// New type "single_version" and a new app version: replace; otherwise pass.
class NewVersionRule final : public ConfigRule {
public:
    explicit NewVersionRule(std::shared_ptr<const IVersionProvider> versionProvider);
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

private:
    std::shared_ptr<const IVersionProvider> versionProvider;
};

}  // namespace corvela
