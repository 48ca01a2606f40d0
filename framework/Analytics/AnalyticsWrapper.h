#pragma once
// Sends events straight to the Firebase Analytics service.
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Analytics/IAnalyticsWrapper.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

namespace corvela {

/// `IAnalyticsWrapper` over the service's log-event call. Thread-safe as the service is.
class AnalyticsWrapper final : public IAnalyticsWrapper {
public:
    static auto Inject() { return engine::di::Members(&AnalyticsWrapper::analytics); }

    AnalyticsWrapper() = default;
    explicit AnalyticsWrapper(std::shared_ptr<sdk::firebase::FirebaseAnalytics> analytics)
        : analytics(std::move(analytics)) {}

    void SendEvent(const std::string& eventName, const Parameters& parameters) override;

private:
    std::shared_ptr<sdk::firebase::FirebaseAnalytics> analytics;
};

}  // namespace corvela
