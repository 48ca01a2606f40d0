#pragma once
// The Facebook platform: app events, once the SDK has finished initializing.
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Analytics/IAnalyticsPlatform.h"
#include "sdk/Facebook/Facebook.h"

namespace corvela {

/// Tags "Facebook" and "fb". Events before the SDK is initialized are dropped. Main thread.
class FacebookPlatform final : public IAnalyticsPlatform {
public:
    static auto Inject() { return engine::di::Members(&FacebookPlatform::facebook); }

    FacebookPlatform() = default;
    explicit FacebookPlatform(std::shared_ptr<sdk::facebook::Facebook> facebook)
        : facebook(std::move(facebook)) {}

    const std::vector<std::string>& Tags() const override;
    void TrackGameEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;

private:
    std::shared_ptr<sdk::facebook::Facebook> facebook;
};

}  // namespace corvela
