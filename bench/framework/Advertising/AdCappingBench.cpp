// One interstitial capping decision with a full ad history (target: at most 1 µs). The placement asked for
// sits in a group rule and its group's placements are at the far end of the history, so every lookup walks
// all 32 entries before the global rule is checked.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/Advertising/AdCapping.h"
#include "framework/Advertising/AdsInfoProvider.h"

namespace {

class FixedClock final : public corvela::ITimeProvider {
public:
    std::chrono::system_clock::time_point CurrentTime() const override { return now; }
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

void BM_AdCappingDecisionWithFullHistory(benchmark::State& state) {
    auto clock = std::make_shared<FixedClock>();
    auto history = std::make_shared<corvela::AdsInfoProvider>(clock);
    auto config = std::make_shared<corvela::InterstitialConfig>();
    config->General.GlobalTimeCapping = 30;
    config->General.SpecificCappings = {
        corvela::PlacementsCappingSetup{{"Revive", "Shop"}, 10},
        corvela::PlacementsCappingSetup{{"LevelCompleted", "LevelFailed", "GenericInt"}, 45}};
    history->RegisterAdWatch("LevelCompleted", corvela::AdWatchResult::Closed);
    for (std::size_t i = 1; i < corvela::AdsInfoProvider::Capacity; ++i)
        history->RegisterAdWatch("Revive", corvela::AdWatchResult::Watched);
    clock->now += std::chrono::minutes(5);
    corvela::AdCapping capping(history, config);
    const std::string placement = "LevelFailed";
    for (auto _ : state) benchmark::DoNotOptimize(capping.IsCapped(placement));
}
BENCHMARK(BM_AdCappingDecisionWithFullHistory);

}  // namespace
