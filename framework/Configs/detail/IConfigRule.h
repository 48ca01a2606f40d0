#pragma once
// One link of the chain that decides whether a fresh config replaces the kept one.
#include <memory>

#include "ConfigMeta.h"

namespace corvela {

/// A replacement rule: decides, or passes the question to `NextRule()`.
class IConfigRule {
public:
    virtual ~IConfigRule() = default;
    /// The rule asked when this one passes; null at the end of the chain.
    virtual const std::shared_ptr<IConfigRule>& NextRule() const = 0;
    virtual void SetNextRule(std::shared_ptr<IConfigRule> next) = 0;
    /// True when the fresh config (meta `newConfig`) should replace the kept one (meta `oldConfig`).
    virtual bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const = 0;
};

}  // namespace corvela
