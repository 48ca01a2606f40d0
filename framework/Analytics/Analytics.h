#pragma once
// Routes each event by its tag to the connected analytics platforms.
#include <deque>
#include <memory>
#include <string>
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

    /// One routed event as the debug panel lists it: its tag, name, parameters and the platforms it reached.
    struct Delivery {
        std::string tag;
        std::string eventName;
        AnalyticsParameters parameters;
        std::vector<std::string> platforms;
    };
    /// Keeps the latest `count` routed events (0, the default, keeps none and costs nothing per event).
    void KeepRecentDeliveries(std::size_t count);
    /// The kept events, oldest first.
    const std::deque<Delivery>& RecentDeliveries() const { return recent; }

    /// True when `platform` receives events tagged `tag`: an empty tag, one of its tags (exact), or the
    /// debug log's tag "DebugLog" among its tags.
    static bool ShouldReceive(const IAnalyticsPlatform& platform, std::string_view tag);

private:
    std::size_t keep = 0;
    std::deque<Delivery> recent;
};

}  // namespace corvela
