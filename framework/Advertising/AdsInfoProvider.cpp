/*
 * Keeps finished shows in a ring that is filled backwards, so counting up from the newest slot
 * walks from the latest entry to the oldest. The first match for a placement is therefore its most
 * recent show.
 */
#include "framework/Advertising/AdsInfoProvider.h"

namespace corvela {

IAdsInfoProvider::Duration AdsInfoProvider::Since(std::chrono::system_clock::time_point time) const {
    return std::chrono::duration_cast<Duration>(timeProvider->CurrentTime() - time);
}

IAdsInfoProvider::Duration AdsInfoProvider::TimeSinceLastAdWatched() const {
    return count == 0 ? NeverWatched() : Since(At(0).WatchTime);
}

IAdsInfoProvider::Duration AdsInfoProvider::TimeSinceLastAdWatched(const std::string& placement) const {
    for (std::size_t i = 0; i < count; ++i)
        if (At(i).Placement == placement) return Since(At(i).WatchTime);
    return NeverWatched();
}

void AdsInfoProvider::RegisterAdWatch(const std::string& placement, AdWatchResult watchResult) {
    // Adding Capacity first keeps the unsigned index from wrapping below zero: from slot 0 the
    // next is (0 + 32 - 1) % 32 = 31. In a full ring that slot holds the oldest entry, which is
    // overwritten.
    newest = (newest + Capacity - 1) % Capacity;
    ring[newest] = AdInfo{placement, timeProvider->CurrentTime(), watchResult};
    if (count < Capacity) ++count;
}

}  // namespace corvela
