/*
 * Renders a parameter value as text: strings are copied unchanged, and numbers go through fmt's
 * default format, which ignores the locale.
 */
#include "framework/Analytics/AnalyticsParameters.h"

#include <fmt/format.h>

namespace corvela {

std::string ToText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return v;
            } else {
                return fmt::format("{}", v);
            }
        },
        value);
}

}  // namespace corvela
