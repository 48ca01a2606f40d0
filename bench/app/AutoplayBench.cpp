// The whole game, headless, played by the autoplay bot over every packaged level: how many simulated
// seconds one wall-clock second buys, and what one frame of the busiest level costs during play (the
// bot's aiming included, so it is an upper bound for the game's own frame). The busiest level is the one
// whose frames cost most as measured, not the one with most sleepers: scenery and the bot's casts weigh
// as much as characters do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/Content.h"
#include "app/Run.h"
#include "engine/base/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/LevelBased/LevelBasedInstaller.h"

namespace {

std::filesystem::path FreshDataDir() {
    std::random_device seed;
    auto dir = std::filesystem::temp_directory_path() / ("drowsel-bench-" + std::to_string(seed()));
    std::filesystem::remove_all(dir);
    return dir;
}

void BM_AutoplayEveryLevel(benchmark::State& state) {
    auto resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    app::RegisterContent(registry, *resources);
    const int levels = static_cast<int>(game::LoadPackagedLevelBasedConfigs(*resources)->LevelConfigs.size());
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    for (auto _ : state) {
        const auto dataDir = FreshDataDir();
        app::RunOptions options;
        options.headless = true;
        options.autoplay = true;
        options.levels = levels;
        options.dataDir = dataDir.string();
        options.seed = 1;
        app::AutoplayOutcome outcome;
        const int code = app::Run(options, resources, registry, &outcome);
        std::filesystem::remove_all(dataDir);
        if (code != 0) {
            state.SkipWithError("the bot did not complete every level");
            return;
        }
        state.SetIterationTime(outcome.wallSeconds);

        const game::AutoplayLevelReport* busiest = nullptr;
        std::printf("%6s %9s %7s %11s %9s %10s\n", "level", "sleepers", "throws", "simulated", "frames",
                    "ms/frame");
        for (const auto& level : outcome.levels) {
            std::printf("%6d %9d %7d %10.1fs %9d %10.4f\n", level.number, level.characters, level.throws,
                        level.simulatedSeconds, level.frames, 1000.0 * level.wallSeconds / level.frames);
            if (level.frames > 0 &&
                (!busiest || level.wallSeconds / level.frames >= busiest->wallSeconds / busiest->frames))
                busiest = &level;
        }
        const double simulated = outcome.frames / 60.0;
        state.counters["levels"] = static_cast<double>(outcome.levels.size());
        state.counters["simulated_s"] = simulated;
        state.counters["sim_per_wall"] = simulated / outcome.wallSeconds;
        if (busiest) {
            state.counters["busiest_level"] = busiest->number;
            state.counters["busiest_ms_per_frame"] = 1000.0 * busiest->wallSeconds / busiest->frames;
        }
    }
}
BENCHMARK(BM_AutoplayEveryLevel)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
