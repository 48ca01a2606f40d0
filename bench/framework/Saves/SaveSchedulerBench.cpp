// The main thread's share of one scheduled save, in the two frames it touches: the late tick that collects
// the services' components and hands the save to a worker thread, and the posted continuation that writes
// the packed bytes (to in-memory slots, and to "save.dat" itself, where the file system's flushes dominate).
// Packing runs on the worker in between and is not counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/platform/AtomicFile.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/Saves/AdDisableSaveData.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/SaveWorker.h"
#include "framework/Saves/SaveableComponent.h"
#include "framework/Saves/SaveablesRegistry.h"
#include "framework/Saves/WalletSave.h"
#include "framework/Saves/detail/LocalSaveWorker.h"
#include "framework/Saves/detail/SaveContext.h"
#include "framework/Saves/detail/SaveInjector.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "framework/Saves/detail/SaveScheduler.h"
#include "framework/Saves/detail/Saver.h"

namespace {

using namespace corvela;
using Clock = std::chrono::steady_clock;

template <class C>
class Service final : public SaveableComponent<C> {
public:
    static auto Inject() { return SaveableComponent<C>::Inject(); }
    std::shared_ptr<C> Serialize() const override { return std::make_shared<C>(state); }
    void Deserialize(const C& save, std::chrono::system_clock::time_point) override { state = save; }
    void Changed() { this->ScheduleSave(); }
    C state{};
};

// A slot kept in memory: what a write costs besides the file system.
class MemorySlot final : public ISaveIoWorker {
public:
    engine::Task<std::optional<std::vector<std::uint8_t>>> Read(std::optional<std::string>) override {
        return engine::Task<std::optional<std::vector<std::uint8_t>>>::FromResult(bytes);
    }
    engine::Task<bool> Write(std::span<const std::uint8_t> data, std::optional<std::string>) override {
        bytes.assign(data.begin(), data.end());
        return engine::Task<bool>::FromResult(true);
    }

private:
    std::vector<std::uint8_t> bytes;
};

// The saving part of the saves module with three services, unblocked, on an engine whose data folder is a
// fresh temporary folder.
struct SavingGame {
    explicit SavingGame(bool toFile)
        : folder(std::filesystem::temp_directory_path() / ("drowsel-bench-" + std::to_string(::getpid()))),
          engineInstance(engine::EngineDesc{.persistentDataPath = folder}) {
        std::filesystem::create_directories(folder);
        AsyncTools::Initialize(&engineInstance.GetMainQueue());
        auto& c = container;
        c.Bind<ISaveablesRegistry>().To<SaveablesRegistry>().AsSingle();
        c.Bind<ISaver>().To<Saver>().AsSingle();
        c.Bind<ISaveContext>().To<SaveContext>().AsSingle();
        c.BindInterfacesAndSelfTo<SaveScheduler>().AsSingle();
        c.Bind<ISaveWorker>().To<SaveWorker>().AsSingle();
        c.Bind<ISavePacker>().To<SavePacker>().AsSingle();
        c.Bind<ISaveParser>().To<SaveParser>().AsSingle();
        for (const char* id : {"Remote", "Local"}) {
            if (toFile) {
                c.Bind<ISaveIoWorker>().To<LocalSaveWorker>().AsSingle().WithId(id);
            } else {
                c.Bind<ISaveIoWorker>().FromInstance(std::make_shared<MemorySlot>()).WithId(id);
            }
        }
        auto injector = std::make_shared<SaveInjector>();
        injector->AutoRegisterSaves();
        c.Bind<ISaveInjector>().FromInstance(injector);
        c.Bind<Service<LevelSave>>().AsSingle();
        c.Bind<Service<WalletSave>>().AsSingle();
        c.Bind<Service<AdDisableSaveData>>().AsSingle();
        c.Complete();
        c.Resolve<ISaveContext>()->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
        level = c.Resolve<Service<LevelSave>>();
        c.Resolve<Service<WalletSave>>()->state = WalletSave({{"coins", 1250.0, 340.0}, {"gems", 12.0, 3.0}});
        scheduler = c.Resolve<SaveScheduler>();
        worker = std::dynamic_pointer_cast<SaveWorker>(c.Resolve<ISaveWorker>());
    }
    ~SavingGame() {
        container.Dispose();
        // The last saves' flushes would otherwise meet a removed folder and log it as a failed write.
        engine::FinishDeferredFlushes();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    /// One save: the late tick's time and the posted write's time, in seconds. `nextFrame`: the save comes
    /// a frame (16.7 ms) after the previous one instead of after its disk flush has finished.
    std::pair<double, double> SaveOnce(bool nextFrame = false) {
        if (nextFrame) {
            std::this_thread::sleep_until(lastSave + std::chrono::microseconds(16667));
            lastSave = Clock::now();
        } else {
            // Saves come seconds apart in play: each one starts with the previous one's disk flush done.
            engine::FinishDeferredFlushes();
        }
        ++level->state.Level;
        level->Changed();
        const auto tickStart = Clock::now();
        scheduler->LateTick();
        const auto tickEnd = Clock::now();
        auto& queue = engineInstance.GetMainQueue();
        // Packing runs on a worker; in the rare case that it finishes before the save task awaits it, the
        // write happens inside the tick and nothing is posted.
        const std::uint64_t target = ++saves;
        while (queue.Pending() == 0 && worker->CompletedSaves() < target) std::this_thread::yield();
        const auto writeStart = Clock::now();
        queue.RunPending();
        const auto writeEnd = Clock::now();
        return {std::chrono::duration<double>(tickEnd - tickStart).count(),
                std::chrono::duration<double>(writeEnd - writeStart).count()};
    }

    std::filesystem::path folder;
    engine::Engine engineInstance;
    engine::di::Container container;
    std::shared_ptr<Service<LevelSave>> level;
    std::shared_ptr<SaveScheduler> scheduler;
    std::shared_ptr<SaveWorker> worker;
    std::uint64_t saves = 0;
    Clock::time_point lastSave = Clock::now();
};

// Percentiles of the whole main-thread share of each save, in milliseconds, as counters.
void CountPercentiles(benchmark::State& state, std::vector<double> whole) {
    std::sort(whole.begin(), whole.end());
    const auto at = [&](double fraction) {
        return whole.empty()
                   ? 0.0
                   : whole[static_cast<size_t>(fraction * static_cast<double>(whole.size() - 1))] * 1e3;
    };
    state.counters["save_p50_ms"] = at(0.50);
    state.counters["save_p95_ms"] = at(0.95);
}

// Arg 0: the late tick; arg 1: the posted write. Arg toFile: 0 in-memory slots, 1 "save.dat".
void BM_ScheduledSaveMainThread(benchmark::State& state) {
    const bool write = state.range(0) == 1;
    SavingGame game(state.range(1) == 1);
    // Percentiles of the whole main-thread share of a save (tick and write together: a fast packing can
    // put the write inside the tick), which the mean hides.
    std::vector<double> whole;
    for (auto _ : state) {
        const auto [tick, written] = game.SaveOnce();
        whole.push_back(tick + written);
        state.SetIterationTime(write ? written : tick);
    }
    CountPercentiles(state, std::move(whole));
}
BENCHMARK(BM_ScheduledSaveMainThread)
    ->ArgNames({"write", "toFile"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Saves to "save.dat" in consecutive frames, the busiest play gets: each may come before the previous one's
// flush (and what the flushing thread does after it) has finished. Tick and write together.
void BM_ScheduledSaveEachFrame(benchmark::State& state) {
    SavingGame game(true);
    std::vector<double> whole;
    for (auto _ : state) {
        const auto [tick, written] = game.SaveOnce(true);
        whole.push_back(tick + written);
        state.SetIterationTime(tick + written);
    }
    CountPercentiles(state, std::move(whole));
}
// A fixed count: each save waits a frame, which manual time does not count.
BENCHMARK(BM_ScheduledSaveEachFrame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
