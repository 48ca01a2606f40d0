/*
 * Checks the rules that decide whether a new config replaces an old one, given the meta of both.
 * The first test takes each rule alone and puts a probe behind it, so that passing the question on
 * can be told from answering it. The last one asks the chain a ConfigCache has built, where the
 * order of the rules settles conflicts between them. Both run through tables of cases with a fixed
 * app version and a flag for the first run after an update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/Configs/ConfigCache.h"
#include "framework/Configs/MetaExtractor.h"
#include "framework/Configs/detail/ConcreteVersionRule.h"
#include "framework/Configs/detail/EveryTimeRule.h"
#include "framework/Configs/detail/NewVersionRule.h"
#include "framework/Configs/detail/PriorityRule.h"
#include "framework/Configs/detail/TypeRule.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"

using namespace corvela;
using configs_test::FixedVersionProvider;

namespace {

// An empty type stands for a config that names none. This differs from an unknown name such as
// "weekly", although the type rule ranks the two alike.
ConfigMeta Meta(std::optional<std::string> type, int priority = 0,
                std::optional<std::string> appVersion = {}) {
    ConfigMeta meta;
    meta.type = std::move(type);
    meta.priority = priority;
    meta.appVersion = std::move(appVersion);
    return meta;
}

// Tells "pass" apart from a decision: it answers true and remembers that it was asked.
class PassProbe final : public ConfigRule {
public:
    bool ShouldReplace(const ConfigMeta&, const ConfigMeta&) const override {
        ++asked;
        return true;
    }
    // Mutable because ShouldReplace is const and still has to count.
    mutable int asked = 0;
};

enum class Outcome { Replace, Keep, Pass };

// Lets a failed comparison print the outcome's name instead of a bare value.
std::ostream& operator<<(std::ostream& os, Outcome o) {
    return os << (o == Outcome::Replace ? "Replace" : o == Outcome::Keep ? "Keep" : "Pass");
}

// The probe is looked at first because it answers true: a passed question would otherwise look
// like Replace. The call overwrites the rule's successor, so hand it a rule that is not part of a
// chain in use.
Outcome Decide(IConfigRule& rule, const ConfigMeta& oldMeta, const ConfigMeta& newMeta) {
    auto probe = std::make_shared<PassProbe>();
    rule.SetNextRule(probe);
    const bool replace = rule.ShouldReplace(oldMeta, newMeta);
    if (probe->asked > 0) return Outcome::Pass;
    return replace ? Outcome::Replace : Outcome::Keep;
}

struct RuleCase {
    const char* name;
    // A factory and not a finished rule, because the version provider depends on the case's own
    // isNewVersion.
    std::function<std::shared_ptr<IConfigRule>(std::shared_ptr<const IVersionProvider>)> make;
    ConfigMeta oldMeta;
    ConfigMeta newMeta;
    bool isNewVersion;
    Outcome expected;
};

// Takes the version provider and ignores it, so that rules with and without a version share one
// signature in the table.
auto priority = [](auto) -> std::shared_ptr<IConfigRule> { return std::make_shared<PriorityRule>(); };
auto everyTime = [](auto) -> std::shared_ptr<IConfigRule> { return std::make_shared<EveryTimeRule>(); };
auto concrete = [](auto v) -> std::shared_ptr<IConfigRule> {
    return std::make_shared<ConcreteVersionRule>(v);
};
auto newVersion = [](auto v) -> std::shared_ptr<IConfigRule> { return std::make_shared<NewVersionRule>(v); };
auto typeRule = [](auto) -> std::shared_ptr<IConfigRule> { return std::make_shared<TypeRule>(); };

}  // namespace

TEST(ConfigRules, EachRuleDecidesOrPassesOnItsOwn) {
    // The running version is 1.4.2. A concrete_version of "1.4.2" therefore replaces, while "1.4"
    // is read as 1.4.0, differs from it and keeps. A mismatch or an absent version decides Keep
    // and does not pass, so no later rule can overturn it.
    const RuleCase cases[] = {
        {"priority higher", priority, Meta("forever", 1), Meta("forever", 2), false, Outcome::Replace},
        {"priority lower beats every_time", priority, Meta("forever", 3), Meta("every_time", 2), false,
         Outcome::Keep},
        {"priority equal", priority, Meta("forever", 2), Meta("every_time", 2), false, Outcome::Pass},
        {"every_time", everyTime, Meta("every_time"), Meta("every_time"), false, Outcome::Replace},
        {"every_time is case-sensitive", everyTime, Meta("forever"), Meta("Every_Time"), false,
         Outcome::Pass},
        {"every_time other type", everyTime, Meta("forever"), Meta("single_version"), false, Outcome::Pass},
        {"concrete running version", concrete, Meta("every_time"), Meta("concrete_version", 0, "1.4.2"),
         false, Outcome::Replace},
        {"concrete two parts equal 1.4.0", concrete, Meta("forever"), Meta("concrete_version", 0, "1.4"),
         false, Outcome::Keep},
        {"concrete other version never passes", concrete, Meta("forever"),
         Meta("concrete_version", 0, "1.4.3"), false, Outcome::Keep},
        {"concrete without version", concrete, Meta("forever"), Meta("concrete_version"), false,
         Outcome::Keep},
        {"concrete other type", concrete, Meta("forever"), Meta("every_time"), false, Outcome::Pass},
        {"single_version in updated run", newVersion, Meta("every_time"), Meta("single_version"), true,
         Outcome::Replace},
        {"single_version in ordinary run", newVersion, Meta("forever"), Meta("single_version"), false,
         Outcome::Pass},
        {"new version other type", newVersion, Meta("forever"), Meta("forever"), true, Outcome::Pass},
        {"type higher rank", typeRule, Meta("forever"), Meta("single_version"), false, Outcome::Replace},
        {"type lower rank", typeRule, Meta("every_time"), Meta("forever"), false, Outcome::Keep},
        {"type equal rank", typeRule, Meta("forever"), Meta("forever"), false, Outcome::Pass},
        {"unknown type ranks below forever", typeRule, Meta("forever"), Meta("weekly"), false, Outcome::Keep},
        {"absent type ranks below forever", typeRule, Meta(std::nullopt), Meta("forever"), false,
         Outcome::Replace},
        {"two unknown types are equal", typeRule, Meta("weekly"), Meta(std::nullopt), false, Outcome::Pass},
    };
    for (const auto& c : cases) {
        auto versions = std::make_shared<FixedVersionProvider>(AppVersion{1, 4, 2}, c.isNewVersion);
        auto rule = c.make(versions);
        EXPECT_EQ(Decide(*rule, c.oldMeta, c.newMeta), c.expected) << c.name;
    }
}

TEST(ConfigRules, ARuleAtTheEndOfTheChainKeepsWhenItPasses) {
    // No successor is set, and two equal types make the rule pass. With nobody left to ask, the
    // answer is false and the old value stays.
    TypeRule rule;
    EXPECT_FALSE(rule.ShouldReplace(Meta("forever"), Meta("forever")));
}

TEST(ConfigRules, TheCacheChainAppliesTheRulesInOrder) {
    struct ChainCase {
        const char* name;
        ConfigMeta oldMeta;
        ConfigMeta newMeta;
        bool isNewVersion;
        bool replace;
    };
    // The first rule that decides wins. Old forever with priority 1 against new every_time with
    // priority 0 ends at the priority rule with "keep", though every_time would replace at equal
    // priority. A single_version in an ordinary run falls through to the type rule, where it ranks
    // above forever but not above every_time or concrete_version.
    const ChainCase cases[] = {
        {"same default meta keeps the first value", Meta("forever"), Meta("forever"), false, false},
        {"priority 1 replaces priority 0", Meta("forever"), Meta("forever", 1), false, true},
        {"priority beats type", Meta("forever", 1), Meta("every_time", 0), false, false},
        {"single_version ranks above forever even in an ordinary run", Meta("forever"),
         Meta("single_version"), false, true},
        {"kept every_time stays against fresh forever", Meta("every_time"), Meta("forever"), false, false},
        {"fresh every_time always replaces", Meta("every_time"), Meta("every_time"), false, true},
        {"concrete_version for another version keeps even a lower rank", Meta("forever"),
         Meta("concrete_version", 0, "9.9.9"), false, false},
        {"concrete_version for the running version replaces every_time", Meta("every_time"),
         Meta("concrete_version", 0, "2.0.1"), false, true},
        {"single_version replaces every_time after an update", Meta("every_time"), Meta("single_version"),
         true, true},
        {"single_version does not replace every_time otherwise", Meta("every_time"), Meta("single_version"),
         false, false},
        {"single_version does not replace concrete_version otherwise", Meta("concrete_version", 0, "2.0.1"),
         Meta("single_version"), false, false},
    };
    for (const auto& c : cases) {
        // A new cache per case, since the version provider is handed over at construction.
        // Initialize comes before Rule() is asked for, and the running version is 2.0.1, which is
        // why "2.0.1" replaces and "9.9.9" keeps.
        ConfigCache cache(std::make_shared<MetaExtractor>(),
                          std::make_shared<FixedVersionProvider>(AppVersion{2, 0, 1}, c.isNewVersion));
        cache.Initialize();
        EXPECT_EQ(cache.Rule()->ShouldReplace(c.oldMeta, c.newMeta), c.replace) << c.name;
    }
}
