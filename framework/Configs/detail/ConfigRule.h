#pragma once
// Base of the replacement rules: passing asks the next rule; the end of the chain keeps the old config.
#include <memory>

#include "IConfigRule.h"

namespace corvela {

/// A rule whose default decision is "ask the next rule, or keep when there is none".
class ConfigRule : public IConfigRule {
public:
    const std::shared_ptr<IConfigRule>& NextRule() const override { return nextRule; }
    void SetNextRule(std::shared_ptr<IConfigRule> next) override { nextRule = std::move(next); }
    bool ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const override;

protected:
    /// The pass: the next rule's answer, or false at the end of the chain.
    bool Pass(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const;

private:
    std::shared_ptr<IConfigRule> nextRule;
};

}  // namespace corvela
