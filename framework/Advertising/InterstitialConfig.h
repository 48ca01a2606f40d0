#pragma once
// The advertiser's config object.
#include "detail/GeneralInterstitialConfig.h"
#include "framework/Configs/AutoConfigurable.h"

namespace corvela {

/// Filled from "interstitial".
class InterstitialConfig final : public AutoConfigurable {
public:
    GeneralInterstitialConfig General;

    const ConfigClassDescriptor& ConfigDescriptor() const override;
};

}  // namespace corvela
