#pragma once
// One finished advertisement show, as the ad history keeps it.
#include <chrono>
#include <string>

#include "framework/Advertising/AdWatchResult.h"

namespace corvela {

struct AdInfo {
    std::string Placement;
    /// When the show was registered (UTC).
    std::chrono::system_clock::time_point WatchTime;
    AdWatchResult WatchResult = AdWatchResult::Closed;
};

}  // namespace corvela
