#pragma once
// The in-memory history of finished advertisement shows: the 32 most recent, newest first. It starts
// empty at every app start, so capping never carries over between runs.
#include <array>
#include <cstddef>
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Advertising/AdInfo.h"
#include "framework/Advertising/IAdsInfoProvider.h"
#include "framework/Advertising/ITimeProvider.h"

namespace corvela {

/// Main thread only.
class AdsInfoProvider final : public IAdsInfoProvider {
public:
    /// Entries kept; older ones are dropped.
    static constexpr std::size_t Capacity = 32;

    using Interfaces = engine::di::TypeList<IAdsInfoProvider>;
    static auto Inject() { return engine::di::Members(&AdsInfoProvider::timeProvider); }

    AdsInfoProvider() = default;
    explicit AdsInfoProvider(std::shared_ptr<ITimeProvider> timeProvider)
        : timeProvider(std::move(timeProvider)) {}

    Duration TimeSinceLastAdWatched() const override;
    Duration TimeSinceLastAdWatched(const std::string& placement) const override;
    void RegisterAdWatch(const std::string& placement, AdWatchResult watchResult) override;

    std::size_t Count() const { return count; }
    /// The entry `index` places from the newest (0: the newest); index < Count().
    const AdInfo& At(std::size_t index) const { return ring[(newest + index) % Capacity]; }

private:
    Duration Since(std::chrono::system_clock::time_point time) const;

    std::shared_ptr<ITimeProvider> timeProvider;
    // A ring so that registering never shifts the history; `newest` is the slot of entry 0.
    std::array<AdInfo, Capacity> ring{};
    std::size_t newest = 0;
    std::size_t count = 0;
};

}  // namespace corvela
