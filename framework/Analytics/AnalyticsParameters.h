#pragma once
// The parameters of one analytics event: values by name, in the order their producer added them.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace corvela {

/// One parameter value, boxed as its producer put it.
using AnalyticsValue = std::variant<std::int32_t, std::int64_t, float, double, std::string>;

/// Parameter name → value, in insertion order; names are unique (see game::Parameters for a builder).
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

/// The value's text form, culture-invariant: integers in decimal, floating values in their shortest
/// round-trip notation ("35.5", "16.666668"), texts as they are.
std::string ToText(const AnalyticsValue& value);

}  // namespace corvela
