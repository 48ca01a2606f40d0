#pragma once
// Whether advertisements are switched off for this player (restored from the save).
namespace corvela {

class IAdDisabler {
public:
    virtual ~IAdDisabler() = default;
    /// True: interstitials answer Disabled and the banner is kept hidden. Rewarded ones are not affected.
    virtual bool ShouldDisableAds() const = 0;
};

}  // namespace corvela
