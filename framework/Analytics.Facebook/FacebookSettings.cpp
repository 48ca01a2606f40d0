#include "framework/Analytics.Facebook/FacebookSettings.h"

#include <nlohmann/json.hpp>

namespace corvela {

FacebookSettings FacebookSettings::Load(engine::Resources& resources) {
    FacebookSettings settings;
    if (!resources.Exists(ResourcePath)) return settings;
    settings.AppId = resources.LoadSettings(ResourcePath).value("AppId", "");
    return settings;
}

}  // namespace corvela
