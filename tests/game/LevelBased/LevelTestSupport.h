#pragma once
// A headless level-module world: engine, runner, manual timers, a container with the level module installed
// over given configs and a temporary content folder of area templates, and a game-scene level parent.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Timers.h"
#include "tests/framework/Advertising/AdTestDoubles.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/AsyncTools/NextFrameHelper.h"
#include "framework/Saves/ISaveScheduler.h"
#include "framework/Saves/SaveWorker.h"
#include "framework/Saves/SaveablesRegistry.h"
#include "framework/Saves/SavesInstaller.h"
#include "framework/Saves/StartProcessingSavesCommand.h"
#include "framework/Saves/TryUnblockSavesCommand.h"
#include "framework/Saves/WaitAndApplySaveCommand.h"
#include "framework/Ui/UiBuilder.h"
#include "game/Game.Flow/Scenes.h"
#include "framework/Core/CoreInstaller.h"
#include "game/Gameplay/DrowselInstaller.h"
#include "game/Gameplay/GameplayContent.h"
#include "game/LevelBased/LevelBasedInstaller.h"
#include "game/LevelBased/PrefabArea.h"
#include "game/LevelBased/PrefabLevelParent.h"
#include "tests/support/TestSupport.h"

namespace level_test {

class CountingScheduler final : public corvela::ISaveScheduler {
public:
    void ScheduleSave() override { ++requests; }
    int requests = 0;
};

/// Writes an area template whose root PrefabArea says `areaId` to <root>/Levels/Generated/<file>.json.
inline void WriteArea(const std::filesystem::path& root, const std::string& file, const std::string& areaId) {
    const auto folder = root / "Levels" / "Generated";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (file + ".json"))
        << R"({"name": ")" << file << R"(", "components": [{"type": "PrefabArea", "areaId": ")" << areaId
        << R"("}, {"type": "DrowselLevelView"}], "children": [{"name": "Floor"}]})";
}

inline std::shared_ptr<game::LevelBasedConfigs> Configs(std::vector<std::string> tutorials,
                                                        std::vector<std::string> mains,
                                                        std::vector<game::LevelConfig> levels) {
    auto configs = std::make_shared<game::LevelBasedConfigs>();
    configs->LevelsOrder.TutorialLevelsOrder = std::move(tutorials);
    configs->LevelsOrder.MainLevelsOrder = std::move(mains);
    configs->LevelsOrder.CyclingEnabled = true;
    configs->LevelSettings.LevelCompleteDelay = 0.5f;
    configs->LevelSettings.LevelFailDelay = 0.25f;
    configs->LevelConfigs = std::move(levels);
    return configs;
}

/// Three levels: "tut" (area A), "one" (area B), "two" (area A again); areas A and B exist.
inline std::shared_ptr<game::LevelBasedConfigs> DefaultConfigs() {
    return Configs({"tut"}, {"one", "two"},
                   {{"tut", "Area_A", false}, {"one", "Area_B", false}, {"two", "Area_A", false}});
}

class LevelWorld {
public:
    /// With a `dataDir` the real saves module is installed and saves go to that folder; without one a
    /// counting scheduler stands in.
    explicit LevelWorld(std::shared_ptr<game::LevelBasedConfigs> levelConfigs = DefaultConfigs(),
                        std::filesystem::path saveDir = {})
        : dataDir(std::move(saveDir)),
          engineInstance(engine::EngineDesc{.persistentDataPath = dataDir}),
          configs(std::move(levelConfigs)) {
        corvela::NextFrameHelper::Reset();
        corvela::AsyncTools::Initialize(&engineInstance.GetMainQueue());
        corvela::NextFrameHelper::Initialize();
        engine::Timers::Shared().SetMode(engine::Timers::Mode::Manual);
        timerHook = runner.OnBeforeFrame([base = engine::Timers::Shared().Now()](double seconds) {
            engine::Timers::Shared().AdvanceTo(base + static_cast<int64_t>(seconds * 1000.0));
        });
        // The gameplay module reads the packaged settings assets and configs when the container completes;
        // the level configs themselves are the world's own (bound below).
        for (const char* folder : {"Settings", "Configs"})
            std::filesystem::copy(testing_support::ResourcesDir() / folder, content.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        WriteArea(content.Path(), "Area_A", "Area_A");
        WriteArea(content.Path(), "Area_B", "Area_B");
        registry.Register<game::PrefabArea>("PrefabArea").Field("areaId", &game::PrefabArea::areaId);
        game::RegisterGameplayContent(registry);
        engine::di::ComponentInjectors::Register<game::PrefabLevelParent>();
        resources = std::make_shared<engine::Resources>(content.Path());
        instantiator = std::make_shared<engine::Instantiator>(*resources, registry);
    }
    ~LevelWorld() {
        // The timers are process-wide: let every wait of this world fire while its engine still exists, and
        // let the sequences still running reach their end.
        engine::Timers::Shared().AdvanceBy(24LL * 3600 * 1000);
        runner.RunFrames(5);
        if (parentObject) engine::Object::DestroyImmediate(*parentObject);
        lateTicks = {};
        ticks = {};
        container->Dispose();
        corvela::NextFrameHelper::Reset();
    }

    /// Binds the world's services, installs the level module and completes the container.
    void Install() {
        auto& c = *container;
        c.BindInstance(
            std::shared_ptr<engine::di::Container>(container.get(), [](engine::di::Container*) {}));
        c.BindInstance(bus);
        c.BindInstance(resources);
        c.BindInstance(instantiator);
        c.BindInstance(configs);
        if (dataDir.empty()) {
            c.Bind<corvela::ISaveScheduler>().FromInstance(scheduler);
            c.Bind<corvela::ISaveablesRegistry>().To<corvela::SaveablesRegistry>().AsSingle();
        } else {
            corvela::SavesInstaller saves(testing_support::ResourcesDir());
            saves.InjectMembers(c);
            saves.InstallBindings();
        }
        // The level-end commands ask this advertiser; it allows nothing unless a test says so.
        c.Bind<corvela::IAdvertiser>().FromInstance(advertiser);
        // The flow's window commands need the builder; this world has no UI root, so no window opens.
        c.Bind<corvela::UiBuilder>().AsSingle();
        bus->DeclareSignal<game::GameSceneLoaded>();
        corvela::CoreInstaller core;
        core.InjectMembers(c);
        core.InstallBindings();
        game::LevelBasedInstaller installer;
        installer.InjectMembers(c);
        installer.InstallBindings();
        // The gameplay module completes the loop (it enters it on GameSceneLoaded and fills the view slots).
        game::DrowselInstaller gameplay;
        gameplay.InjectMembers(c);
        gameplay.InstallBindings();
        c.Complete();
        ticks = engineInstance.GetLoop().Add(engine::LoopPhase::Update, [this] { container->Tick(); });
        lateTicks =
            engineInstance.GetLoop().Add(engine::LoopPhase::LateUpdate, [this] { container->LateTick(); });
    }

    /// Runs frames until `done()`, for at most `seconds` of real time (save workers run in real time).
    bool RunUntilRealTime(const std::function<bool()>& done, double seconds = 60.0) {
        return testing_support::StepUntilRealTime(runner, done, seconds);
    }
    /// The saves' part of start-up (read, choose and apply the save, lift the block), as the app runs it.
    bool StartSaves() {
        for (auto create : {+[](engine::di::Container& c) -> std::shared_ptr<corvela::ICommand> {
                                return c.Instantiate<corvela::StartProcessingSavesCommand>();
                            },
                            +[](engine::di::Container& c) -> std::shared_ptr<corvela::ICommand> {
                                return c.Instantiate<corvela::WaitAndApplySaveCommand>();
                            },
                            +[](engine::di::Container& c) -> std::shared_ptr<corvela::ICommand> {
                                return c.Instantiate<corvela::TryUnblockSavesCommand>();
                            }}) {
            auto command = create(*container);
            auto task = command->Execute();
            if (!RunUntilRealTime([&] { return task.IsCompleted(); }) || task.IsFaulted()) return false;
        }
        return true;
    }
    /// Saves written to the data folder so far.
    std::uint64_t CompletedSaves() {
        return std::dynamic_pointer_cast<corvela::SaveWorker>(container->Resolve<corvela::ISaveWorker>())
            ->CompletedSaves();
    }

    /// The game scene's level parent, injected and awake (bound in the container), started after one frame.
    game::PrefabLevelParent& CreateParent(bool forceRecreate = false) {
        parentObject = engine::GameObject::Create("PrefabLevelParent");
        parentObject->SetActive(false);
        auto& parent = parentObject->AddComponent<game::PrefabLevelParent>();
        parent.forceRecreateLevel = forceRecreate;
        engine::di::ComponentInjectors::InjectInto(parent, *container);
        parentObject->SetActive(true);
        runner.RunFrames(1);
        return parent;
    }

    template <class S>
    void Fire(S signal = S{}) {
        bus->Fire(signal);
    }

    testing_support::LogCapture log;
    testing_support::TempDir content;
    std::filesystem::path dataDir;
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::Resources> resources;
    std::shared_ptr<engine::Instantiator> instantiator;
    std::shared_ptr<game::LevelBasedConfigs> configs;
    std::shared_ptr<CountingScheduler> scheduler = std::make_shared<CountingScheduler>();
    std::shared_ptr<ads_test::ScriptedAdvertiser> advertiser = std::make_shared<ads_test::ScriptedAdvertiser>();
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<engine::GameObject> parentObject;
    engine::Subscription timerHook;
    engine::Subscription ticks;
    engine::Subscription lateTicks;
};

}  // namespace level_test
