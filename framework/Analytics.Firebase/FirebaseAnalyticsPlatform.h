#pragma once
// The Firebase Analytics platform: events with typed parameters.
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Analytics/IAnalyticsPlatform.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

namespace corvela {

/// Tags "firebase" and "fr". Main thread.
class FirebaseAnalyticsPlatform final : public IAnalyticsPlatform {
public:
    static auto Inject() { return engine::di::Members(&FirebaseAnalyticsPlatform::analytics); }

    FirebaseAnalyticsPlatform() = default;
    explicit FirebaseAnalyticsPlatform(std::shared_ptr<sdk::firebase::FirebaseAnalytics> analytics)
        : analytics(std::move(analytics)) {}

    const std::vector<std::string>& Tags() const override;
    /// One parameter per entry, in order: integers as integer parameters, floating values as floating ones,
    /// texts as texts.
    void TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;

private:
    std::shared_ptr<sdk::firebase::FirebaseAnalytics> analytics;
};

}  // namespace corvela
