#pragma once
// One source of advertisements (the mediation service, or a pretend one), held by the advertiser.
#include "framework/Advertising/IAdEventTracker.h"

namespace corvela {

/// Providers do no capping; the advertiser decides when to ask.
class IAdProvider : public IAdEventTracker {
public:
    /// Starts loading advertisements; called once, by the advertiser.
    virtual void Start() = 0;
};

}  // namespace corvela
