/*
 * Loads the packaged Facebook app id; an absent resource gives an empty id and not an error, so
 * callers must check for that.
 */
#include "framework/Analytics.Facebook/FacebookSettings.h"

#include "engine/resources/SettingsAs.h"

namespace corvela {

static void ReadContent(engine::ContentObject& content, FacebookSettings& settings) {
    content.Field("AppId", settings.AppId);
}

FacebookSettings FacebookSettings::Load(engine::Resources& resources) {
    if (!resources.Exists(ResourcePath)) return {};
    return engine::LoadSettingsAs<FacebookSettings>(resources, ResourcePath);
}

}  // namespace corvela
