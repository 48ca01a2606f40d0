// Routing one event by its tag to the four platforms of a development build of the phone game.
#include <benchmark/benchmark.h>

#include "framework/Analytics/Analytics.h"

namespace {

/// A platform that only counts what it receives, so the benchmark measures the routing itself.
class CountingPlatform final : public corvela::IAnalyticsPlatform {
public:
    explicit CountingPlatform(std::vector<std::string> tags) : tags(std::move(tags)) {}
    const std::vector<std::string>& Tags() const override { return tags; }
    void TrackGameEvent(std::string_view, const corvela::AnalyticsParameters& parameters) override {
        received += parameters.size();
    }
    std::vector<std::string> tags;
    size_t received = 0;
};

void BM_RouteOneEventToFourPlatforms(benchmark::State& state) {
    corvela::Analytics analytics;
    for (auto tags : {std::vector<std::string>{"af", "appsflyer"}, std::vector<std::string>{"Facebook", "fb"},
                      std::vector<std::string>{"firebase", "fr"}, std::vector<std::string>{"DebugLog", "dl"}})
        analytics.Platforms.push_back(std::make_shared<CountingPlatform>(tags));
    analytics.Initialize();
    // The biggest event of the game, built once: the router is what is measured, not the builder.
    const corvela::AnalyticsParameters parameters{{"level", std::int32_t{4}},
                                                  {"result", std::string("win")},
                                                  {"playTime", 35.5f},
                                                  {"totalTime", 100.25f}};
    const std::string_view tag = state.range(0) == 0 ? std::string_view("firebase") : std::string_view();
    for (auto _ : state) analytics.TrackGameEventWithTag(tag, "LevelEnded", parameters);
    state.SetLabel(state.range(0) == 0 ? "tag firebase (2 receive)" : "empty tag (4 receive)");
}
BENCHMARK(BM_RouteOneEventToFourPlatforms)->Arg(0)->Arg(1);

}  // namespace
