#pragma once
// The advertiser's config object.
#include "framework/Configs/AutoConfigurable.h"
#include "detail/GeneralInterstitialConfig.h"

namespace corvela {

/// Filled from "interstitial".
class InterstitialConfig final : public AutoConfigurable {
public:
    GeneralInterstitialConfig General;

    const ConfigClassDescriptor& ConfigDescriptor() const override;
};

}  // namespace corvela
