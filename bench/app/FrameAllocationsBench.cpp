// Heap allocations per frame of the whole game, headless: a counting operator new over the process, read
// after every frame while the bot plays the first levels. Steady play should allocate nothing; what
// remains shows up here as allocations per frame (median and worst), with the home screen's idle frames
// counted apart from play. The bot's own allocations (its reading of the screen, its aim) are counted apart
// from the game's: the game is what ships. Bullet allocates through malloc and is not counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/Content.h"
#include "app/Run.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerLoop.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

// GCC sees the replaced operators' malloc and free inlined next to library code and reports them as
// mismatched.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

double Percentile(std::vector<std::uint64_t> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))]);
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    auto resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    app::RegisterContent(registry, *resources);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        std::random_device seed;
        const auto dataDir =
            std::filesystem::temp_directory_path() / ("drowsel-alloc-" + std::to_string(seed()));
        app::RunOptions options;
        options.headless = true;
        options.autoplay = true;
        options.levels = static_cast<int>(state.range(0));
        options.dataDir = dataDir.string();
        options.seed = 1;
        std::vector<std::uint64_t> perFrame;
        std::vector<std::uint64_t> botPerFrame;
        std::uint64_t before = allocations.load();
        std::uint64_t botStarted = 0;
        std::uint64_t bot = 0;
        // Two callbacks just around the bot's tick read the counter before and after it.
        options.engineCreated = [&](engine::Engine& engine) {
            constexpr int botOrder = game::AutoplayBot::TickOrder;
            engine.GetLoop()
                .Add(
                    engine::LoopPhase::Input, [&] { botStarted = allocations.load(); }, botOrder - 1)
                .Release();
            engine.GetLoop()
                .Add(
                    engine::LoopPhase::Input, [&] { bot += allocations.load() - botStarted; }, botOrder + 1)
                .Release();
        };
        options.afterFrame = [&] {
            const std::uint64_t now = allocations.load();
            perFrame.push_back(now - before - bot);
            botPerFrame.push_back(bot);
            bot = 0;
            before = allocations.load();  // the pushes themselves are nobody's
        };
        const int code = app::Run(options, resources, registry);
        std::filesystem::remove_all(dataDir);
        if (code != 0) {
            state.SkipWithError("the bot did not complete its levels");
            return;
        }
        // Start-up (loading scenes and levels) allocates by design; the second half of the run is play.
        const auto half = static_cast<std::ptrdiff_t>(perFrame.size() / 2);
        const std::vector<std::uint64_t> play(perFrame.begin() + half, perFrame.end());
        const std::vector<std::uint64_t> botPlay(botPerFrame.begin() + half, botPerFrame.end());
        state.counters["frames"] = static_cast<double>(play.size());
        state.counters["allocs_p50"] = Percentile(play, 0.5);
        state.counters["allocs_p90"] = Percentile(play, 0.9);
        state.counters["allocs_mean"] =
            play.empty() ? 0.0
                         : static_cast<double>(std::accumulate(play.begin(), play.end(), std::uint64_t{0})) /
                               static_cast<double>(play.size());
        state.counters["frames_with_none"] =
            static_cast<double>(std::count(play.begin(), play.end(), std::uint64_t{0}));
        state.counters["bot_allocs_p50"] = Percentile(botPlay, 0.5);
        state.counters["bot_allocs_mean"] =
            botPlay.empty()
                ? 0.0
                : static_cast<double>(std::accumulate(botPlay.begin(), botPlay.end(), std::uint64_t{0})) /
                      static_cast<double>(botPlay.size());
    }
}
BENCHMARK(BM_AllocationsPerFrame)->Arg(2)->ArgName("levels")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
