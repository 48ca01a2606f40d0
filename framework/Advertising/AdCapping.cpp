/*
 * Decides whether a placement must still wait, by comparing elapsed times from the ad history with
 * the limits in the config. Group rules are tried first, and the global limit decides only when
 * none of them caps.
 */
#include "framework/Advertising/AdCapping.h"

#include <algorithm>

namespace corvela {

bool AdCapping::IsCapped(const std::string& placement) const {
    if (IsCappedBySpecific(placement)) return true;
    const auto global = IAdsInfoProvider::Duration(interstitialConfig->General.GlobalTimeCapping);
    return adsInfoProvider->TimeSinceLastAdWatched() < global;
}

bool AdCapping::IsCappedBySpecific(const std::string& placement) const {
    for (const auto& rule : interstitialConfig->General.SpecificCappings) {
        const auto& group = rule.PlacementsGroup;
        if (std::find(group.begin(), group.end(), placement) == group.end()) continue;
        // Starts at the longest duration, so a group with no recorded show stays above its limit.
        // Members last shown 50 and 20 seconds ago give 20, which a limit of 30 caps; if this rule
        // does not cap, later rules naming the placement still count.
        auto shortest = IAdsInfoProvider::NeverWatched();
        for (const auto& member : group)
            shortest = std::min(shortest, adsInfoProvider->TimeSinceLastAdWatched(member));
        if (shortest < IAdsInfoProvider::Duration(rule.TimeCapping)) return true;
    }
    return false;
}

}  // namespace corvela
