/*
 * Reads the settings asset and reports values that were never filled in. The checks look only for
 * empty or placeholder text, so an id that is set but mistyped passes.
 */
#include "framework/Advertising.ApplovinMax/AppLovinMaxSettings.h"

#include "engine/resources/ContentReader.h"

#include "engine/base/Log.h"

namespace corvela {

namespace {

bool ValidateId(const std::string& id, const std::string& name) {
    if (!id.empty() && id != AppLovinMaxSettings::DummyId) return true;
    engine::Log::Error("AppLovin Max " + name + " ad unit id is missing. " + name +
                       " will not work properly");
    return false;
}

}  // namespace

bool AppLovinMaxSettings::Validate() const {
    // Returns before the id checks, so a missing key gives this single error even when ids are
    // missing too.
    if (SdkKey.empty()) {
        engine::Log::Error("AppLovin Max configuration parameters is missing. No sdk key is provided");
        return false;
    }
    bool valid = ValidateId(InterstitialAdUnitId(), "interstitial");
    // The call stands left of && so that short-circuiting cannot skip it: with a bad interstitial
    // id valid is already false, yet the reward id is still checked and logged.
    valid = ValidateId(RewardedAdUnitId(), "reward") && valid;
    valid = ValidateId(BannerAdUnitId(), "banner") && valid;
    return valid;
}

void ReadContent(engine::ContentObject& content, AppLovinMaxSettings& settings) {
    content.Field("SdkKey", settings.SdkKey)
        .Field("IosInterstitialAdUnitId", settings.IosInterstitialAdUnitId)
        .Field("IosRewardedAdUnitId", settings.IosRewardedAdUnitId)
        .Field("IosBannerAdUnitId", settings.IosBannerAdUnitId)
        .Field("AndroidInterstitialAdUnitId", settings.AndroidInterstitialAdUnitId)
        .Field("AndroidRewardedAdUnitId", settings.AndroidRewardedAdUnitId)
        .Field("AndroidBannerAdUnitId", settings.AndroidBannerAdUnitId);
}

}  // namespace corvela
