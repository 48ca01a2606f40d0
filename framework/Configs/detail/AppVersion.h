#pragma once
// An application version as three numbers.
#include <compare>
#include <cstdint>

namespace corvela {

/// "major.minor.build"; equal when all three are equal, ordered by major, then minor, then build.
struct AppVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;

    auto operator<=>(const AppVersion&) const = default;
};

}  // namespace corvela
