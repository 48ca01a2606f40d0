#pragma once
// A "concrete_version" value applies only to the app version it names.
#include <memory>

#include "ConfigRule.h"
#include "framework/Configs/IVersionProvider.h"

namespace corvela {

/// New type "concrete_version": replace exactly when its `appVersion` is the running version, else
/// keep (never passes for this type); any other type: pass.
class ConcreteVersionRule final : public ConfigRule {
public:
    explicit ConcreteVersionRule(std::shared_ptr<const IVersionProvider> versionProvider);
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

private:
    std::shared_ptr<const IVersionProvider> versionProvider;
};

}  // namespace corvela
