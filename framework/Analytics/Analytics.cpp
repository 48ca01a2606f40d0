/*
 * Hands each event to the platforms its tag selects and keeps a bounded history of what was
 * routed. Initialize may empty the platform list, after which every event ends in the warning and
 * is neither sent nor recorded. An event whose tag matches no platform is still recorded, with an
 * empty list.
 */
#include "framework/Analytics/Analytics.h"

#include <algorithm>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "framework/TestLabDetector/TestLabDetector.h"

namespace corvela {

void Analytics::Initialize() {
    if (TestLabDetector::IsRunningInTestLab()) Platforms.clear();
}

bool Analytics::ShouldReceive(const IAnalyticsPlatform& platform, std::string_view tag) {
    if (tag.empty()) return true;
    const auto& tags = platform.Tags();
    // "DebugLog" is compared with the platform's own tags, not with the event's, so a platform
    // carrying it gets every event.
    return std::any_of(tags.begin(), tags.end(),
                       [tag](const std::string& t) { return t == tag || t == "DebugLog"; });
}

void Analytics::TrackGameEventWithTag(std::string_view tag, std::string_view eventName,
                                      const AnalyticsParameters& parameters) {
    if (Platforms.empty()) {
        engine::Log::Warning("No analytics platforms connected");
        return;
    }
    std::vector<std::string> reached;
    for (const auto& platform : Platforms) {
        if (!ShouldReceive(*platform, tag)) continue;
        // Noted before the call, so a platform that throws is still listed as reached.
        if (keep > 0) reached.push_back(engine::Demangle(typeid(*platform)));
        // One outside service failing must not cost the others their event.
        try {
            platform->TrackGameEvent(eventName, parameters);
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        } catch (...) {
            engine::Log::Exception(std::current_exception());
        }
    }
    if (keep > 0) {
        // KeepRecentDeliveries has already trimmed the queue to the limit, so dropping one entry
        // is enough: with 3 of 3 held, the oldest goes and the count stays 3.
        if (recent.size() >= keep) recent.pop_front();
        recent.push_back(Delivery{std::string(tag), std::string(eventName), parameters, std::move(reached)});
    }
}

void Analytics::KeepRecentDeliveries(std::size_t count) {
    keep = count;
    while (recent.size() > keep) recent.pop_front();
}

}  // namespace corvela
