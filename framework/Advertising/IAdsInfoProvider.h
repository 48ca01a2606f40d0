#pragma once
// The short in-memory history of finished advertisement shows that capping reads.
#include <chrono>
#include <string>

#include "framework/Advertising/AdWatchResult.h"

namespace corvela {

class IAdsInfoProvider {
public:
    /// Seconds; an empty history (or a placement never shown) gives NeverWatched().
    using Duration = std::chrono::duration<double>;

    virtual ~IAdsInfoProvider() = default;

    /// The time since a show that never happened: longer than any capping.
    static constexpr Duration NeverWatched() { return Duration::max(); }

    /// Time since the most recent registered show of any placement.
    virtual Duration TimeSinceLastAdWatched() const = 0;
    /// Time since the most recent registered show of `placement` (exact, case-sensitive).
    virtual Duration TimeSinceLastAdWatched(const std::string& placement) const = 0;
    /// Records a finished show, whatever its result, as the newest entry.
    virtual void RegisterAdWatch(const std::string& placement, AdWatchResult watchResult) = 0;
};

}  // namespace corvela
