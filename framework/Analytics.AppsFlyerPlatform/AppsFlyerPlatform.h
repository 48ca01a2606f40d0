#pragma once
// The AppsFlyer platform: in-app events with text values, and the purchase event.
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Analytics/IAnalyticsPlatform.h"
#include "framework/Analytics/SpendingInfo.h"
#include "sdk/AppsFlyer/AppsFlyer.h"

namespace corvela {

/// Tags "af" and "appsflyer". The event "TotalSeconds" never reaches the service. Main thread.
class AppsFlyerPlatform final : public IAnalyticsPlatform {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;
    static auto Inject() { return engine::di::Members(&AppsFlyerPlatform::appsFlyer); }

    /// Sent with events that have no parameters.
    static const Values empty;

    AppsFlyerPlatform() = default;
    explicit AppsFlyerPlatform(std::shared_ptr<sdk::appsflyer::AppsFlyer> appsFlyer)
        : appsFlyer(std::move(appsFlyer)) {}

    const std::vector<std::string>& Tags() const override;
    /// Every value in its text form.
    void TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;
    void TrackGameEvent(std::string_view eventName);
    void TrackGameEvent(std::string_view eventName, const std::string& paramName, std::int32_t param);
    void TrackGameEvent(std::string_view eventName, const std::string& paramName, const std::string& param);
    /// Sends "af_purchase" with currency, revenue (invariant notation), quantity 1, the item's type and id
    /// and the receipt id; `cartType` and `receiptInApp` are not sent.
    void TrackBusinessEvent(const std::string& currency, double amount, const SpendingInfo& info,
                            const std::string& cartType, const std::string& receiptInApp,
                            const std::string& transactionId);

private:
    void Send(std::string_view eventName, const Values& values);

    std::shared_ptr<sdk::appsflyer::AppsFlyer> appsFlyer;
};

}  // namespace corvela
