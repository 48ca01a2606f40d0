/*
 * Loads the packaged AppsFlyer settings, keeping an absent resource (null) apart from a malformed
 * one (an exception).
 */
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerSettings.h"

#include "engine/resources/SettingsAs.h"

namespace corvela {

void ReadContent(engine::ContentObject& content, AppsFlyerSettings& settings) {
    // The quoted names are the keys looked up in the packaged content, so they must match it even
    // if a member is renamed.
    content.Field("IsDebugLog", settings.IsDebugLog)
        .Field("AppsFlyerDeveloperKey", settings.AppsFlyerDeveloperKey)
        .Field("IosAppId", settings.IosAppId);
}

std::shared_ptr<AppsFlyerSettings> AppsFlyerSettings::Load(engine::Resources& resources) {
    if (!resources.Exists(GetLocationPath())) return nullptr;
    return std::make_shared<AppsFlyerSettings>(
        engine::LoadSettingsAs<AppsFlyerSettings>(resources, GetLocationPath()));
}

}  // namespace corvela
