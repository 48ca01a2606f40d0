#pragma once
// The mediation service's SDK key and ad-unit ids: a settings asset (resource "AppLovinMaxSettings"), so
// no key lives in the code. The SDK key is never logged.
#include <string>

#include "engine/resources/ContentFwd.h"

namespace corvela {

struct AppLovinMaxSettings {
    /// The resource path of the asset.
    static constexpr const char* Name = "AppLovinMaxSettings";
    /// What an ad-unit id left unset holds.
    static constexpr const char* DummyId = "replace_dummy_id";

    std::string SdkKey;
    std::string IosInterstitialAdUnitId = DummyId;
    std::string IosRewardedAdUnitId = DummyId;
    std::string IosBannerAdUnitId = DummyId;
    std::string AndroidInterstitialAdUnitId = DummyId;
    std::string AndroidRewardedAdUnitId = DummyId;
    std::string AndroidBannerAdUnitId = DummyId;

    /// The ids of the platform the game ships on (the Android ones).
    const std::string& InterstitialAdUnitId() const { return AndroidInterstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return AndroidRewardedAdUnitId; }
    const std::string& BannerAdUnitId() const { return AndroidBannerAdUnitId; }

    /// False, with an error log per missing value, when the SDK key or one of the platform's ad-unit ids
    /// is empty or still the dummy id; every id is checked, also after a failure.
    bool Validate() const;
};

void ReadContent(engine::ContentObject& content, AppLovinMaxSettings& settings);

}  // namespace corvela
