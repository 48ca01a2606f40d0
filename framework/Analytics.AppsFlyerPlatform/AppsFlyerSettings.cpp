#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerSettings.h"

#include <nlohmann/json.hpp>

namespace corvela {

void from_json(const nlohmann::json& json, AppsFlyerSettings& settings) {
    settings.IsDebugLog = json.value("IsDebugLog", false);
    settings.AppsFlyerDeveloperKey = json.value("AppsFlyerDeveloperKey", "");
    settings.IosAppId = json.value("IosAppId", "");
}

std::shared_ptr<AppsFlyerSettings> AppsFlyerSettings::Load(engine::Resources& resources) {
    if (!resources.Exists(GetLocationPath())) return nullptr;
    return std::make_shared<AppsFlyerSettings>(
        resources.LoadSettingsAs<AppsFlyerSettings>(GetLocationPath()));
}

}  // namespace corvela
