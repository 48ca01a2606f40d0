/*
 * Runs the flow commands that switch scenes, handle the splash and wait a frame, on a headless
 * engine whose frames the tests advance by hand. A command is instantiated from the fixture's
 * container and executed, and its task is then checked either at once or after a known number of
 * frames, because when it completes matters as much as what it did. The awaiter that holds actions
 * back until the game scene is loaded needs no engine and is tested on a bus and container of its
 * own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Timers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/AsyncTools/NextFrameHelper.h"
#include "framework/Core/CoroutineProvider.h"
#include "game/Game.Flow/FlowCommands.h"
#include "game/Game.Flow/GameStartedAwaiter.h"
#include "game/Game.Flow/Scenes.h"
#include "game/Game.Flow/Splash.h"
#include "tests/support/TestSupport.h"

namespace {

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper is static and outlives a single test, so it is reset before it is set up
        // again for this test's engine.
        corvela::NextFrameHelper::Reset();
        corvela::AsyncTools::Initialize(&engineInstance.GetMainQueue());
        corvela::NextFrameHelper::Initialize();
        // The commands unload scenes, so the object that runs their coroutines lives in the
        // persistent scene and survives the switch.
        auto host = engine::GameObject::Create("Routines", engineInstance.GetScenes().GetPersistentScene());
        provider = engine::SharedFrom(host->AddComponent<corvela::CoroutineProvider>());
        container.BindInstance(provider);
        // One shared splash: the init and remove commands are separate objects and have to meet on
        // the same instance.
        container.Bind<game::ISplash>().To<game::Splash>().AsSingle();
    }
    // Runs before the fixture's members are destroyed, so the helper is reset while the engine
    // still exists.
    void TearDown() override { corvela::NextFrameHelper::Reset(); }

    std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        auto& scenes = engineInstance.GetScenes();
        for (size_t i = 0; i < scenes.SceneCount(); ++i) names.push_back(scenes.GetSceneAt(i).Name());
        return names;
    }
    // Adds the scene to those already loaded; the single frame lets the requested load finish.
    void Load(const char* name) {
        engineInstance.GetScenes().LoadSceneAsync(name, true);
        runner.RunFrames(1);
    }

    // Declared first because the runner is built from it, and so also destroyed last, after the
    // container and the provider.
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    engine::di::Container container;
    std::shared_ptr<corvela::CoroutineProvider> provider;
};

TEST_F(FlowTest, SwitchToGameKeepsLoaderAndSplashAndReloadsAGameSceneAlreadyThere) {
    Load(game::Scenes::Loader);
    Load(game::Scenes::Splash);
    Load(game::Scenes::Game);
    auto* firstGame = engineInstance.GetScenes().GetSceneByName(game::Scenes::Game);
    // The scene names are the same before and after a reload, so only an object placed in the old
    // scene can prove that it was replaced.
    auto marker = engine::GameObject::Create("old", *firstGame);

    auto command = container.Instantiate<game::SwitchToGameCommand>();
    auto task = command->Execute();
    // The limit of 120 frames makes a switch that never finishes fail instead of hang.
    ASSERT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 120));
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Loader", "Splash", "Game"}));
    EXPECT_TRUE(marker->IsDestroyed());  // the old game scene went away with its objects
    EXPECT_EQ(engineInstance.GetScenes().GetActiveScene()->Name(), "Game");
}

TEST_F(FlowTest, SwitchToGameWaitsOutAPollOnlyWhenTheLoadIsNotDoneAtOnce) {
    struct Case {
        bool loadsInCall;
        // At 1/60 s a frame, 0.1 s is six frames; the seventh allows for rounding in the summed
        // time. A load done within the call needs no poll, so the task is complete before any
        // frame runs.
        int framesAtLeast;
        int framesAtMost;
    };
    // 0.1 s at 60 frames per second: the first check after the load was asked for comes six frames later.
    for (const Case c : {Case{false, 6, 7}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.loadsInCall ? "load done in the call" : "load done on the next frame");
        auto& scenes = engineInstance.GetScenes();
        // The second case finds the Game scene left by the first. It is unloaded, with a frame to
        // finish, so that both cases start without one.
        if (scenes.GetSceneByName(game::Scenes::Game)) {
            scenes.UnloadSceneAsync(game::Scenes::Game);
            runner.RunFrames(1);
        }
        scenes.SetAdditiveLoadsInCall(c.loadsInCall);
        auto command = container.Instantiate<game::SwitchToGameCommand>();
        auto task = command->Execute();
        // A task that never completes stops the count at 60, which then fails the upper bound.
        int frames = 0;
        while (!task.IsCompleted() && frames < 60) frames += runner.RunFrames(1);
        EXPECT_FALSE(task.IsFaulted());
        EXPECT_GE(frames, c.framesAtLeast);
        EXPECT_LE(frames, c.framesAtMost);
        EXPECT_EQ(scenes.GetActiveScene()->Name(), "Game");
    }
}

TEST_F(FlowTest, NonBlockingSwitchCompletesAtOnce) {
    auto command = container.Instantiate<game::StartGameSceneLoadingCommand>();
    auto task = command->Execute();
    // Completion here says only that the load was asked for; the scene itself is looked for after
    // the frames below.
    EXPECT_TRUE(task.IsCompleted());
    runner.RunFrames(10);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Game"}));
}

TEST_F(FlowTest, SplashIsFoundInitRemovedAndRemoveSplashCompletesInItsFrame) {
    Load(game::Scenes::Loader);
    auto object = engine::GameObject::Create("Splash", *engineInstance.GetScenes().GetSceneByName("Loader"));
    object->AddComponent<game::SimpleSplash>();
    auto init = container.Instantiate<game::InitSplashCommand>()->Execute();
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_FALSE(init.IsFaulted());
    // Relies on the init above, which gave the shared splash its view.
    auto remove = container.Instantiate<game::RemoveSplashCommand>()->Execute();
    EXPECT_TRUE(remove.IsCompleted());  // never waits for the 0.9 s removal (SimpleSplash never reports it)
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(FlowTest, InitSplashWithoutAViewFails) {
    auto init = container.Instantiate<game::InitSplashCommand>()->Execute();
    // The failure is kept in the task: Execute itself returns normally, and the exception comes
    // out when Result is called.
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_THROW(init.Result(), std::runtime_error);
}

TEST_F(FlowTest, WaitFrameCommandResumesNextFrame) {
    runner.RunFrames(1);
    auto task = container.Instantiate<game::WaitFrameCommand>()->Execute();
    // Still pending in the frame that started it; exactly one more frame has to be enough.
    EXPECT_FALSE(task.IsCompleted());
    runner.RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
}

/// A completed container with the awaiter and the signal bus it listens to.
struct AwaiterFixture {
    // The signal is declared and the bus bound before the container completes, and the awaiter is
    // resolved last, ready to hear the first signal a test fires.
    AwaiterFixture() {
        bus->DeclareSignal<game::GameSceneLoaded>();
        container.BindInstance(bus);
        container.BindInterfacesAndSelfTo<game::GameStartedAwaiter>().AsSingle();
        container.Complete();
        awaiter = container.Resolve<game::GameStartedAwaiter>();
    }
    engine::di::Container container;
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<game::GameStartedAwaiter> awaiter;
};

TEST(GameStartedAwaiter, QueuesBeforeRunsAfterAndKeepsOrder) {
    AwaiterFixture f;
    auto& bus = f.bus;
    auto& awaiter = f.awaiter;
    std::vector<int> ran;
    awaiter->ExecuteAfterGameStarted([&] { ran.push_back(1); });
    awaiter->ExecuteAfterGameStarted([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    bus->Fire<game::GameSceneLoaded>();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // The game has started by now, so the action runs inside this call instead of being queued.
    awaiter->ExecuteAfterGameStarted([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    bus->Fire<game::GameSceneLoaded>();  // queued actions ran once and are gone
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(GameStartedAwaiter, FailingActionReachesTheFirerAndKeepsTheQueue) {
    AwaiterFixture f;
    auto& bus = f.bus;
    auto& awaiter = f.awaiter;
    int later = 0;
    awaiter->ExecuteAfterGameStarted([] { throw std::runtime_error("boom"); });
    awaiter->ExecuteAfterGameStarted([&] { ++later; });
    // The exception passes through Fire to whoever fired the signal and stops the run, so the
    // second action is not reached and the counter stays 0.
    EXPECT_THROW(bus->Fire<game::GameSceneLoaded>(), std::runtime_error);
    EXPECT_EQ(later, 0);
}

}  // namespace
