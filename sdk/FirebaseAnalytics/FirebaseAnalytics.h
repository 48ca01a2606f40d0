#pragma once
// A stand-in for the Firebase Analytics SDK: events and user properties become records of the shared
// analytics outbox, uploaded in the shape of the Google Analytics 4 Measurement Protocol
// (POST /mp/collect?measurement_id=…&api_secret=…, a client id, up to 25 events and the user properties
// per request). Thread-safe.
#include <memory>
#include <string_view>
#include <vector>

#include "detail/Parameter.h"
#include "sdk/AnalyticsOutbox/OutboxFwd.h"

namespace sdk::firebase {

/// The SDK's standard names used by the framework.
inline constexpr const char* EventAppOpen = "app_open";
inline constexpr const char* EventCampaignDetails = "campaign_details";
inline constexpr const char* ParameterCampaign = "campaign";
inline constexpr const char* ParameterSource = "source";

/// Where the service takes its uploads; values of the app's settings, never of the code.
struct FirebaseAnalyticsSettings {
    std::string measurementId;
    std::string apiSecret;
};

/// The analytics service.
class FirebaseAnalytics {
public:
    /// The outbox's service name for this SDK's records.
    static constexpr const char* Service = "firebase";

    /// Records into `outbox` (shared with the other SDKs; kept alive by this object).
    explicit FirebaseAnalytics(std::shared_ptr<analytics::Outbox> outbox);

    /// Records the event with its parameters in the order given. Throws std::system_error when the outbox
    /// cannot be written.
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    /// Records a user property. Throws std::system_error when the outbox cannot be written.
    void SetUserProperty(std::string_view name, std::string_view value);

    analytics::Outbox& Outbox() const { return *outbox; }

    /// The shaper of this service's batches for the outbox.
    static analytics::BatchShaper BatchShaper(FirebaseAnalyticsSettings settings);

private:
    std::shared_ptr<analytics::Outbox> outbox;
};

}  // namespace sdk::firebase
