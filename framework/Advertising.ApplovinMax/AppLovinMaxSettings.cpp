#include "framework/Advertising.ApplovinMax/AppLovinMaxSettings.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace corvela {

namespace {

bool ValidateId(const std::string& id, const std::string& name) {
    if (!id.empty() && id != AppLovinMaxSettings::DummyId) return true;
    engine::Log::Error("AppLovin Max " + name + " ad unit id is missing. " + name +
                       " will not work properly");
    return false;
}

void ReadText(const nlohmann::ordered_json& json, const char* name, std::string& out) {
    if (auto it = json.find(name); it != json.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

bool AppLovinMaxSettings::Validate() const {
    if (SdkKey.empty()) {
        engine::Log::Error("AppLovin Max configuration parameters is missing. No sdk key is provided");
        return false;
    }
    bool valid = ValidateId(InterstitialAdUnitId(), "interstitial");
    valid = ValidateId(RewardedAdUnitId(), "reward") && valid;
    valid = ValidateId(BannerAdUnitId(), "banner") && valid;
    return valid;
}

void from_json(const nlohmann::ordered_json& json, AppLovinMaxSettings& settings) {
    ReadText(json, "SdkKey", settings.SdkKey);
    ReadText(json, "IosInterstitialAdUnitId", settings.IosInterstitialAdUnitId);
    ReadText(json, "IosRewardedAdUnitId", settings.IosRewardedAdUnitId);
    ReadText(json, "IosBannerAdUnitId", settings.IosBannerAdUnitId);
    ReadText(json, "AndroidInterstitialAdUnitId", settings.AndroidInterstitialAdUnitId);
    ReadText(json, "AndroidRewardedAdUnitId", settings.AndroidRewardedAdUnitId);
    ReadText(json, "AndroidBannerAdUnitId", settings.AndroidBannerAdUnitId);
}

}  // namespace corvela
