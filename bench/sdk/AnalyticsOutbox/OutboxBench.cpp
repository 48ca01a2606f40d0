// The main thread's cost of recording one analytics event: building its record and appending it to the
// outbox (one write to the file; the disk sync and the upload happen on the outbox's own thread).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "sdk/AnalyticsOutbox/Outbox.h"
#include "sdk/FirebaseAnalytics/FirebaseAnalytics.h"

namespace {

std::filesystem::path FreshFolder() {
    std::random_device random;
    auto folder =
        std::filesystem::temp_directory_path() / ("drowsel-outbox-bench-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_OutboxAppendOneEvent(benchmark::State& state) {
    const auto folder = FreshFolder();
    {
        auto outbox =
            std::make_shared<sdk::analytics::Outbox>(sdk::analytics::OutboxSettings{.folder = folder});
        sdk::firebase::FirebaseAnalytics analytics(outbox);
        const std::vector<sdk::firebase::Parameter> parameters{{"level", std::int64_t{4}},
                                                               {"result", std::string("win")},
                                                               {"playTime", 35.5},
                                                               {"totalTime", 100.25}};
        for (auto _ : state) analytics.LogEvent("LevelEnded", parameters);
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OutboxAppendOneEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
