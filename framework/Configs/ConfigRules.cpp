/*
 * Decides whether a new config replaces the old one by walking a chain of rules over their
 * metadata. Each rule either settles the answer or hands both metas to the next through Pass, so
 * the order in which the rules are linked decides which criterion dominates.
 */
#include "framework/Configs/detail/ConcreteVersionRule.h"
#include "framework/Configs/detail/ConfigMetaType.h"
#include "framework/Configs/detail/ConfigRule.h"
#include "framework/Configs/detail/EveryTimeRule.h"
#include "framework/Configs/detail/NewVersionRule.h"
#include "framework/Configs/detail/PriorityRule.h"
#include "framework/Configs/detail/TypeRule.h"

namespace corvela {

namespace {
bool HasType(const ConfigMeta& meta, std::string_view type) {
    return meta.type && *meta.type == type;
}
}  // namespace

// Orders the types for TypeRule: an unset or unrecognised type ranks 0, below Forever. The
// comparison is exact, including case.
int ConfigMetaType::Rank(const std::optional<std::string>& type) {
    if (!type) {
        return 0;
    }
    if (*type == Forever) {
        return 1;
    }
    if (*type == Version) {
        return 2;
    }
    if (*type == ConcreteVersion) {
        return 3;
    }
    if (*type == Every) {
        return 4;
    }
    return 0;
}

bool ConfigRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    return Pass(oldConfig, newConfig);
}

bool ConfigRule::Pass(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // When the last rule has no opinion the answer is false, so the old config stays.
    return nextRule ? nextRule->ShouldReplace(oldConfig, newConfig) : false;
}

bool PriorityRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (newConfig.priority > oldConfig.priority) {
        return true;
    }
    if (newConfig.priority < oldConfig.priority) {
        return false;
    }
    // Only equal priorities reach the next rule: new 5 against old 3 replaces, 2 against 3 does
    // not.
    return Pass(oldConfig, newConfig);
}

bool EveryTimeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (HasType(newConfig, ConfigMetaType::Every)) {
        return true;
    }
    return Pass(oldConfig, newConfig);
}

ConcreteVersionRule::ConcreteVersionRule(std::shared_ptr<const IVersionProvider> versionProvider)
    : versionProvider(std::move(versionProvider)) {}

bool ConcreteVersionRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (!HasType(newConfig, ConfigMetaType::ConcreteVersion)) {
        return Pass(oldConfig, newConfig);
    }
    // For this type the version comparison is final either way: a mismatch returns false without
    // asking later rules. An unset appVersion is parsed as an empty text.
    return versionProvider->ParseVersionString(newConfig.appVersion.value_or("")) ==
           versionProvider->CurrentVersion();
}

NewVersionRule::NewVersionRule(std::shared_ptr<const IVersionProvider> versionProvider)
    : versionProvider(std::move(versionProvider)) {}

bool NewVersionRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // Unlike the concrete-version rule, this one can only approve; when the version is not new,
    // later rules still decide.
    if (HasType(newConfig, ConfigMetaType::Version) && versionProvider->IsNewVersion()) {
        return true;
    }
    return Pass(oldConfig, newConfig);
}

bool TypeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    const int oldRank = ConfigMetaType::Rank(oldConfig.type);
    const int newRank = ConfigMetaType::Rank(newConfig.type);
    // A higher rank wins: new ConcreteVersion (3) replaces old Version (2), and the reverse is
    // refused. Equal ranks pass on.
    if (newRank > oldRank) {
        return true;
    }
    if (newRank < oldRank) {
        return false;
    }
    return Pass(oldConfig, newConfig);
}

}  // namespace corvela
