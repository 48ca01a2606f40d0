#pragma once
// The saves module installed into a container on a headless engine, with saveable services created by the
// container, and helpers that run frames until asynchronous work is done. No GoogleTest here: the crash
// helper executable uses it too.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/base/TypeName.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/Saves/AdDisableSaveData.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/SaveWorker.h"
#include "framework/Saves/SaveableComponent.h"
#include "framework/Saves/SavesInstaller.h"
#include "framework/Saves/StartProcessingSavesCommand.h"
#include "framework/Saves/TryUnblockSavesCommand.h"
#include "framework/Saves/WaitAndApplySaveCommand.h"
#include "framework/Saves/WalletSave.h"
#include "tests/support/TestSupport.h"

namespace saves_harness {

/// What the save system did to the services, in order ("LevelSave.Deserialize", ...).
struct CallLog {
    std::vector<std::string> calls;
};

/// A container-made saving service of component C that records what the save system does to it.
template <class C>
class Service : public corvela::SaveableComponent<C> {
public:
    static auto Inject() {
        return std::tuple_cat(corvela::SaveableComponent<C>::Inject(), engine::di::Members(&Service::log));
    }

    std::shared_ptr<C> Serialize() const override { return std::make_shared<C>(state); }
    void Deserialize(const C& save, std::chrono::system_clock::time_point) override {
        Record("Deserialize");
        state = save;
    }
    void OnPostLoad(std::chrono::system_clock::duration, std::chrono::system_clock::time_point) override {
        Record("OnPostLoad");
    }
    /// A change of state: asks for a save.
    void Changed() { this->ScheduleSave(); }

    C state{};

protected:
    C PrepareInitialSave() override {
        Record("PrepareInitial");
        return C{};
    }
    void Record(const std::string& what) const {
        std::string name(engine::TypeName<C>());
        name = name.substr(name.rfind(':') + 1);
        log->calls.push_back(name + "." + what);
    }

    std::shared_ptr<CallLog> log;
};

using LevelService = Service<corvela::LevelSave>;
using WalletService = Service<corvela::WalletSave>;
using AdsService = Service<corvela::AdDisableSaveData>;

/// An ads service whose state cannot be loaded.
class BrokenAdsService final : public Service<corvela::AdDisableSaveData> {
public:
    static auto Inject() { return Service<corvela::AdDisableSaveData>::Inject(); }
    void Deserialize(const corvela::AdDisableSaveData&, std::chrono::system_clock::time_point) override {
        Record("Deserialize");
        throw std::runtime_error("ads state is damaged");
    }
};

/// A headless engine whose persistent data folder is `dataDir`, with the saves module installed and the
/// services `bindServices` binds; the container's late tick runs in the LateUpdate phase.
class SavesHarness {
public:
    explicit SavesHarness(const std::filesystem::path& dataDir,
                          const std::function<void(engine::di::Container&)>& bindServices)
        : engineInstance(engine::EngineDesc{.persistentDataPath = dataDir}) {
        corvela::AsyncTools::Initialize(&engineInstance.GetMainQueue());
        container->BindInstance(log);
        corvela::SavesInstaller installer;
        installer.InjectMembers(*container);
        installer.InstallBindings();
        bindServices(*container);
        container->Complete();
        lateTick = engineInstance.GetLoop().Add(engine::LoopPhase::LateUpdate,
                                                [c = container.get()] { c->LateTick(); });
    }
    ~SavesHarness() {
        lateTick = {};
        container->Dispose();
    }

    /// Runs frames until `done()`, for at most `seconds` of real time (worker threads run in real time).
    bool RunUntil(const std::function<bool()>& done, double seconds = 30.0) {
        return testing_support::StepUntilRealTime(runner, done, seconds);
    }

    /// Runs command C to completion; throws when it does not complete in time or fails.
    template <class C>
    void RunCommand() {
        auto command = container->Instantiate<C>();
        auto task = command->Execute();
        if (!RunUntil([&] { return task.IsCompleted(); }))
            throw std::runtime_error("command did not complete");
        task.Result();
    }
    /// The start-up commands of the saves, as the start-up sequence runs them.
    void StartUp() {
        RunCommand<corvela::StartProcessingSavesCommand>();
        RunCommand<corvela::WaitAndApplySaveCommand>();
        RunCommand<corvela::TryUnblockSavesCommand>();
    }

    /// Saves whose local write has completed.
    std::uint64_t CompletedSaves() {
        return std::dynamic_pointer_cast<corvela::SaveWorker>(container->Resolve<corvela::ISaveWorker>())
            ->CompletedSaves();
    }
    /// Runs frames until `count` saves have completed.
    bool WaitForSaves(std::uint64_t count) {
        return RunUntil([&] { return CompletedSaves() >= count; });
    }

    template <class T>
    std::shared_ptr<T> Get(std::string_view id = {}) {
        return container->Resolve<T>(id);
    }

    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();

private:
    engine::Subscription lateTick;
};

}  // namespace saves_harness
