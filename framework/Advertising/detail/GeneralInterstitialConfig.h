#pragma once
// The interstitial advertisement rules (config "interstitial").
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

#include "PlacementsCappingSetup.h"
#include "framework/Configs/JsonField.h"

namespace corvela {

/// When interstitials may be shown.
struct GeneralInterstitialConfig {
    /// Interstitials switched on.
    bool InterstitialsEnabled = true;
    /// First level number at which interstitials may be shown.
    std::int32_t LevelToShowAd = 0;
    /// Seconds since the last shown advertisement of any placement.
    float GlobalTimeCapping = 0;
    std::vector<PlacementsCappingSetup> SpecificCappings;
};

constexpr auto JsonFieldsOf(std::type_identity<GeneralInterstitialConfig>) {
    using G = GeneralInterstitialConfig;
    return std::tuple{JsonField{"InterstitialsEnabled", &G::InterstitialsEnabled},
                      JsonField{"LevelToShowAd", &G::LevelToShowAd},
                      JsonField{"GlobalTimeCapping", &G::GlobalTimeCapping},
                      JsonField{"SpecificCappings", &G::SpecificCappings}};
}

}  // namespace corvela
