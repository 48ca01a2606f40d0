#pragma once
// Interstitial time capping: a placement's group rules first, then the global cooldown.
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Advertising/IAdCapping.h"
#include "framework/Advertising/IAdsInfoProvider.h"
#include "framework/Advertising/InterstitialConfig.h"

namespace corvela {

/// Reads the ad history and the "interstitial" config at every decision (both may change at run time).
class AdCapping final : public IAdCapping {
public:
    using Interfaces = engine::di::TypeList<IAdCapping>;
    static auto Inject() {
        return engine::di::Members(&AdCapping::adsInfoProvider, &AdCapping::interstitialConfig);
    }

    AdCapping() = default;
    AdCapping(std::shared_ptr<IAdsInfoProvider> adsInfoProvider,
              std::shared_ptr<InterstitialConfig> interstitialConfig)
        : adsInfoProvider(std::move(adsInfoProvider)), interstitialConfig(std::move(interstitialConfig)) {}

    /// Capped by the first group rule naming `placement` whose group saw an advertisement less than its
    /// TimeCapping ago, or else by GlobalTimeCapping. Exactly the capping time ago is no longer capped.
    bool IsCapped(const std::string& placement) const override;

private:
    bool IsCappedBySpecific(const std::string& placement) const;

    std::shared_ptr<IAdsInfoProvider> adsInfoProvider;
    std::shared_ptr<InterstitialConfig> interstitialConfig;
};

}  // namespace corvela
