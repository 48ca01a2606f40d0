#pragma once
// The one service through which the game asks for advertisements: it hides the provider in use, decides
// whether an interstitial may be shown now, mutes the game while one plays and announces every show.
#include <cstdint>
#include <string>

#include "framework/Advertising/IAdEventTracker.h"

namespace corvela {

class IAdvertiser : public IAdEventTracker {
public:
    using IAdEventTracker::HasInterstitialAndNotCapped;
    /// False below the configured first level; otherwise HasInterstitialAndNotCapped(placement).
    virtual bool HasInterstitialAndNotCapped(const std::string& placement, std::int32_t level) const = 0;
};

}  // namespace corvela
