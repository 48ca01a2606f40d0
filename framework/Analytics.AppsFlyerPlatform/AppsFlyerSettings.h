#pragma once
// The AppsFlyer keys of the app, made in the editor and packaged as the resource "AppsFlyerSettings".
#include <memory>
#include <string>

#include "engine/resources/ContentFwd.h"

#include "engine/resources/Resources.h"

namespace corvela {

struct AppsFlyerSettings {
    /// Switches the SDK's own debug logging.
    bool IsDebugLog = false;
    /// The service's developer key (a secret: never logged).
    std::string AppsFlyerDeveloperKey;
    /// The store application id used on iOS.
    std::string IosAppId;

    /// True when the developer key is not empty.
    bool Validate() const { return !AppsFlyerDeveloperKey.empty(); }
    static std::string GetLocationPath() { return "AppsFlyerSettings"; }

    /// The packaged settings, or null when there are none. Throws engine::ResourceError when they are
    /// malformed.
    static std::shared_ptr<AppsFlyerSettings> Load(engine::Resources& resources);
};

void ReadContent(engine::ContentObject& content, AppsFlyerSettings& settings);

}  // namespace corvela
