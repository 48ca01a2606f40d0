#pragma once
// How one advertisement request ended, as the advertiser and the providers report it.
#include <cstdint>
#include <string_view>

namespace corvela {

enum class AdWatchResult : std::int32_t {
    /// Ran to its end; for a rewarded advertisement, the reward was granted.
    Watched = 0,
    /// Shown and closed, failed to display, or replaced by a newer request.
    Closed = 1,
    /// No advertisement was ready.
    NotAvailable = 2,
    /// Advertisements are switched off for this player.
    Disabled = 3,
    /// Declared for callers; nothing produces it.
    NotTimeForAd = 4,
    /// Declared for callers; nothing produces it.
    OnCooldown = 5,
};

/// The enumerator's name ("Watched", "Closed", ...); "?" for a value outside the list.
constexpr std::string_view ToString(AdWatchResult result) {
    switch (result) {
        case AdWatchResult::Watched:
            return "Watched";
        case AdWatchResult::Closed:
            return "Closed";
        case AdWatchResult::NotAvailable:
            return "NotAvailable";
        case AdWatchResult::Disabled:
            return "Disabled";
        case AdWatchResult::NotTimeForAd:
            return "NotTimeForAd";
        case AdWatchResult::OnCooldown:
            return "OnCooldown";
    }
    return "?";
}

}  // namespace corvela
