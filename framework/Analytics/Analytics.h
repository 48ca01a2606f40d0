#pragma once
// Routes each event by its tag to the connected analytics platforms.
#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "framework/Analytics/IAnalytics.h"
#include "framework/Analytics/IAnalyticsPlatform.h"

namespace corvela {

/// Holds every bound platform, in binding order. Main thread only.
class Analytics final : public IAnalytics, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::TypeList<IAnalytics, engine::di::IInitializable>;
    static auto Inject() { return engine::di::Members(&Analytics::Platforms); }

    /// Filled by the container; fixed after Initialize().
    std::vector<std::shared_ptr<IAnalyticsPlatform>> Platforms;

    /// On a test device the platform list is emptied, so nothing leaves the device.
    void Initialize() override;
    void TrackGameEventWithTag(std::string_view tag, std::string_view eventName,
                               const AnalyticsParameters& parameters) override;

    /// True when `platform` receives events tagged `tag`: an empty tag, one of its tags (exact), or the
    /// debug log's tag "DebugLog" among its tags.
    static bool ShouldReceive(const IAnalyticsPlatform& platform, std::string_view tag);
};

}  // namespace corvela
