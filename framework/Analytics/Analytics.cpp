#include "framework/Analytics/Analytics.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "framework/TestLabDetector/TestLabDetector.h"

namespace corvela {

void Analytics::Initialize() {
    if (TestLabDetector::IsRunningInTestLab()) Platforms.clear();
}

bool Analytics::ShouldReceive(const IAnalyticsPlatform& platform, std::string_view tag) {
    if (tag.empty()) return true;
    const auto& tags = platform.Tags();
    return std::any_of(tags.begin(), tags.end(),
                       [tag](const std::string& t) { return t == tag || t == "DebugLog"; });
}

void Analytics::TrackGameEventWithTag(std::string_view tag, std::string_view eventName,
                                      const AnalyticsParameters& parameters) {
    if (Platforms.empty()) {
        engine::Log::Warning("No analytics platforms connected");
        return;
    }
    for (const auto& platform : Platforms) {
        if (!ShouldReceive(*platform, tag)) continue;
        // One outside service failing must not cost the others their event.
        try {
            platform->TrackGameEvent(eventName, parameters);
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        } catch (...) {
            engine::Log::Exception(std::current_exception());
        }
    }
}

}  // namespace corvela
