#pragma once
// The meta type names that remote value authors use to choose how a fresh value treats the kept one.
#include <optional>
#include <string>
#include <string_view>

namespace corvela {

/// The four known meta types and their ranks (unknown or missing types rank lowest).
struct ConfigMetaType {
    /// The first value seen stays.
    static constexpr std::string_view Forever = "forever";
    /// Replaced during the first run after an app update.
    static constexpr std::string_view Version = "single_version";
    /// Replaced only when the fresh value names the running app version.
    static constexpr std::string_view ConcreteVersion = "concrete_version";
    /// Always replaced.
    static constexpr std::string_view Every = "every_time";

    /// Rank used by the type rule: 1..4 for the known types (exact, case-sensitive match), 0 otherwise.
    static int Rank(const std::optional<std::string>& type);
};

}  // namespace corvela
