#pragma once
// The small meta record kept with every cached config value.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "ConfigMetaType.h"

namespace corvela {

/// How a config value ranks against another value of the same key; member order is the stored order.
struct ConfigMeta {
    /// One of `ConfigMetaType`; any other text, or none, is allowed and ranks lowest.
    std::optional<std::string> type = std::string(ConfigMetaType::Forever);
    /// Higher wins over lower before anything else is compared.
    std::int32_t priority = 0;
    /// "major.minor.build" that a "concrete_version" value applies to.
    std::optional<std::string> appVersion;
    /// A/B test that produced the value.
    std::optional<std::string> abTestName;
    /// Variant of that test.
    std::optional<std::string> abVariant;

    bool operator==(const ConfigMeta&) const = default;

    /// The stored form: all five members in order, absent texts as null.
    nlohmann::ordered_json ToJson() const;
    /// The stored form on one line, for showing it.
    std::string ToText() const;
    /// Reads a meta object: member names match without regard to case, missing members keep their
    /// defaults, a null text member becomes absent. Throws `std::invalid_argument` on a wrong kind.
    static ConfigMeta FromJson(const nlohmann::ordered_json& object);
};

}  // namespace corvela
