#pragma once
// A stand-in for the Facebook SDK: app events become records of the shared analytics outbox, uploaded in
// the shape of the Graph API's app-events endpoint (POST /<app id>/activities with event
// "CUSTOM_APP_EVENTS" and the events in "custom_events"). Initialization completes later, through the
// `post` function of its settings (the main thread's queue in the app), as the real SDK's does.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "sdk/AnalyticsOutbox/OutboxFwd.h"

namespace sdk::facebook {

struct AccessToken {
    std::string UserId;
};

struct FacebookStandInSettings {
    /// The app id of the SDK's settings; empty: the SDK has no valid app id.
    std::string appId;
    /// Runs a completion later on the caller's thread (default: at once).
    std::function<void(std::function<void()>)> post;
    /// The user id of a logged-in user, if the device has one.
    std::optional<std::string> loggedInUserId;
};

class Facebook {
public:
    static constexpr const char* Service = "facebook";
    using Value = std::variant<std::int32_t, std::int64_t, float, double, std::string>;

    Facebook(std::shared_ptr<analytics::Outbox> outbox, FacebookStandInSettings settings);

    bool IsInitialized() const { return initialized; }
    /// Starts initializing; `onInitComplete` runs when it has finished (not before this returns).
    void Init(std::function<void()> onInitComplete);
    /// Records the activation event "fb_mobile_activate_app".
    void ActivateApp();
    std::optional<AccessToken> CurrentAccessToken() const;
    bool HasValidAppId() const { return !settings.appId.empty(); }
    /// Records an app event. Throws std::system_error when the outbox cannot be written.
    void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                     const std::vector<std::pair<std::string, Value>>& parameters);

    static analytics::BatchShaper BatchShaper(std::string appId);

private:
    std::shared_ptr<analytics::Outbox> outbox;
    FacebookStandInSettings settings;
    bool initialized = false;
};

}  // namespace sdk::facebook
