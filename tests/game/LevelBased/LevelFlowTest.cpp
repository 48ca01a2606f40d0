/*
 * Drives the level loop from end to end: preparing, playing, completing or failing, and preparing
 * again. Tests fire signals on the bus and step frames, while the fixture's subscriptions collect
 * the levels reported ready and count switches to home and ended levels. Progress has to be
 * restored before a level can be prepared, which is why most tests begin with Restore. Later tests
 * cover quitting, pausing, saves carried over between two worlds, and configurations in which a
 * level or its area cannot be produced.
 */
#include <gtest/gtest.h>

#include "game/Gameplay/GameCamerasController.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/PauseTracker.h"
#include "game/LevelBased/detail/LevelProvider.h"
#include "game/LevelBased/detail/LevelStateTracker.h"
#include "tests/game/LevelBased/LevelTestSupport.h"

namespace {

using engine::LogLevel;
using game::LevelState;
using level_test::LevelWorld;

constexpr int Generous = 600;  // frames: far more than any step needs

/// The level module installed with a level parent in the scene and the saved progress applied.
class LevelFlow : public ::testing::Test {
protected:
    // The configurations are a parameter so that a derived fixture can run the same setup with
    // broken ones.
    explicit LevelFlow(std::shared_ptr<game::LevelBasedConfigs> configs = level_test::DefaultConfigs())
        : world(std::move(configs)) {
        // Install comes first because the provider and the tracker are resolved from what it
        // binds. The subscriptions are in place before any test fires a signal, so the counts
        // start from zero.
        world.Install();
        parent = &world.CreateParent();
        provider = world.container->Resolve<game::LevelProvider>();
        tracker = world.container->Resolve<game::LevelStateTracker>();
        readySubscription = world.bus->SubscribeScoped<game::LevelReadyToStart>(
            [this](const game::LevelReadyToStart& s) { readyLevels.push_back(s.level->LevelNumber()); });
        homeSubscription =
            world.bus->SubscribeScoped<game::SwitchingToHome>([this](const auto&) { ++homes; });
        endedSubscription = world.bus->SubscribeScoped<game::LevelEnded>([this](const auto&) { ++ended; });
    }
    // Applies progress directly, as if a save holding this level had been read. It touches no
    // storage and can be called again in the same test to go back to a level.
    void Restore(int level) { provider->Deserialize(corvela::LevelSave(level), {}); }
    // Returns at once if the state is already the wanted one. A test that prepares a second time
    // from Prepared therefore waits on readyLevels instead.
    bool RunUntilState(LevelState state) {
        return world.runner.RunUntil([&] { return tracker->CurrentState() == state; }, Generous);
    }
    // Compares the whole log line, colour tags included, so a change to the wording of the message
    // breaks these tests.
    bool Loading(int level, const std::string& id, const std::string& area) {
        return world.log->Has(LogLevel::Info, "<color=green>Loading level " + std::to_string(level) +
                                                  " with id: " + id + ", area: " + area + " </color>");
    }

    // Declared first and so destroyed last: the subscriptions at the end are released while the
    // bus and the counters they use still exist.
    LevelWorld world;
    game::PrefabLevelParent* parent = nullptr;
    std::shared_ptr<game::LevelProvider> provider;
    std::shared_ptr<game::LevelStateTracker> tracker;
    std::vector<int> readyLevels;
    int homes = 0;
    int ended = 0;
    engine::Subscription readySubscription, homeSubscription, endedSubscription;
};

TEST_F(LevelFlow, TheLoopPreparesPlaysCompletesAndPreparesTheNextLevel) {
    Restore(1);
    world.Fire<game::GameSceneLoaded>();  // enters the loop
    EXPECT_EQ(tracker->CurrentState(), LevelState::Preparing);
    EXPECT_TRUE(readyLevels.empty());  // the area comes one frame later
    ASSERT_TRUE(RunUntilState(LevelState::Prepared));
    EXPECT_EQ(readyLevels, std::vector<int>{1});
    EXPECT_TRUE(Loading(1, "tut", "Area_A"));
    ASSERT_NE(parent->AreaInstance(), nullptr);
    EXPECT_EQ(parent->AreaInstance()->AreaId(), "Area_A");

    world.Fire<game::LevelStarted>();
    world.Fire<game::LevelCompleting>();
    EXPECT_EQ(tracker->CurrentState(), LevelState::Completing);
    world.runner.RunFrames(
        Generous);  // the completion wait ends; nothing more happens until the player goes on
    // Completing is a resting state. Even 600 frames do not move the loop on; it takes
    // LevelCompleted, fired below.
    EXPECT_EQ(tracker->CurrentState(), LevelState::Completing);

    // Taken as a baseline so that the check covers the one save request caused by completing,
    // whatever was requested before.
    const int savesBefore = world.scheduler->requests;
    world.Fire<game::LevelCompleted>();
    EXPECT_EQ(provider->CurrentLevelNumber(), 2);
    EXPECT_EQ(world.scheduler->requests, savesBefore + 1);
    EXPECT_EQ(ended, 1);
    // One switch came from entering the loop and one from completing the level. No frame has run
    // since LevelCompleted, so number, save request and both counts change within the Fire call.
    EXPECT_EQ(homes, 2);
    ASSERT_TRUE(RunUntilState(LevelState::Prepared));
    EXPECT_EQ(readyLevels, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Loading(2, "one", "Area_B"));
    EXPECT_EQ(parent->AreaInstance()->AreaId(), "Area_B");
    EXPECT_EQ(provider->Serialize()->Level, 2);
}

// This world opens no windows (it has no UI root), so LevelStarted's sequence stops before its camera; the
// game camera's slot is exercised by the autoplay scenario, whose bot throws only from the game camera.
TEST_F(LevelFlow, TheHomeAndEndCamerasTakeTheirSlotsInTheLoop) {
    auto camerasObject = engine::GameObject::Create("GameCameras");
    // The object stays inactive while its camera list is filled and its dependencies are injected.
    // Activating it earlier would start the controller with neither in place.
    camerasObject->SetActive(false);
    auto& cameras = camerasObject->AddComponent<game::GameCamerasController>();
    for (auto type : {game::CameraType::Home, game::CameraType::Game, game::CameraType::End}) {
        auto& camera = engine::GameObject::Create("Camera", camerasObject->GetTransform())
                           ->AddComponent<game::VirtualCamera>();
        camera.type = type;
        cameras.cameras.push_back(&camera);
    }
    engine::di::ComponentInjectors::InjectInto(cameras, *world.container);
    camerasObject->SetActive(true);
    const auto on = [&](game::CameraType type) {
        return world.runner.RunUntil([&] { return cameras.CurrentCameraType() == type; }, Generous);
    };

    Restore(1);
    world.Fire<game::GameSceneLoaded>();
    EXPECT_EQ(cameras.CurrentCameraType(), game::CameraType::None);  // after the area is in place
    ASSERT_TRUE(on(game::CameraType::Home));
    EXPECT_TRUE(cameras.GetCamera(game::CameraType::Home)->IsActive());
    EXPECT_FALSE(cameras.GetCamera(game::CameraType::End)->IsActive());

    // Fired straight from the prepared level, without LevelStarted, so the home camera still holds
    // its slot when the end wait begins.
    world.Fire<game::LevelCompleting>();
    world.runner.RunFrames(5);
    EXPECT_EQ(cameras.CurrentCameraType(), game::CameraType::Home);  // the end camera comes after the wait
    ASSERT_TRUE(on(game::CameraType::End));
    // Taking a slot must also release the previous one, so each change of camera checks the one
    // that was left.
    EXPECT_FALSE(cameras.GetCamera(game::CameraType::Home)->IsActive());

    world.Fire<game::LevelCompleted>();
    ASSERT_TRUE(on(game::CameraType::Home));
    EXPECT_FALSE(cameras.GetCamera(game::CameraType::End)->IsActive());
    // The controller was injected from this world's container, so it is removed while that world
    // is still alive.
    engine::Object::DestroyImmediate(*camerasObject);
}

TEST_F(LevelFlow, LeavingAResultScreenWaitsForTheInterstitialTheAdvertiserAllows) {
    struct Case {
        const char* what;
        bool completed;
        bool allowed;
        std::string asked;
        std::vector<std::string> shows;
    };
    // Completing and failing ask under different names, and a refusal must produce no show at all.
    // The 3 in each request is the level just played.
    const std::vector<Case> cases{
        {"completed, capped or unavailable", true, false, "LevelCompleted 3", {}},
        {"completed, allowed", true, true, "LevelCompleted 3", {"interstitial LevelCompleted"}},
        {"failed, allowed", false, true, "LevelFailed 3", {"interstitial LevelFailed"}},
    };
    for (const auto& c : cases) {
        // The cases share one world, and a completed case leaves the provider on level 4, so every
        // round goes back to 3 first.
        Restore(3);
        world.Fire<game::SwitchingToHome>();
        ASSERT_TRUE(RunUntilState(LevelState::Prepared)) << c.what;
        auto& ads = *world.advertiser;
        ads.allow = c.allowed;
        // The advertiser keeps its records between cases; without clearing them the exact
        // comparisons below would also see earlier requests.
        ads.asked.clear();
        ads.provider.shows.clear();
        const int endedBefore = ended;
        if (c.completed)
            world.Fire<game::LevelCompleted>();
        else
            world.Fire<game::LevelFailed>();
        // The level number is read before the next level is chosen.
        EXPECT_EQ(ads.asked, std::vector<std::string>{c.asked}) << c.what;
        EXPECT_EQ(ads.provider.shows, c.shows) << c.what;
        if (c.allowed) {
            world.runner.RunFrames(30);
            EXPECT_EQ(ended, endedBefore) << c.what << ": nothing goes on while the advertisement plays";
            EXPECT_EQ(provider->CurrentLevelNumber(), 3) << c.what;
            // Closing the advertisement is what resumes the sequence. The end count is checked
            // straight afterwards with no frame run, just as in the refused case, where Fire
            // itself gets that far.
            ads.provider.Finish(corvela::AdWatchResult::Closed);
        }
        EXPECT_EQ(ended, endedBefore + 1) << c.what;
        // Only completion advances the number: 3 becomes 4, while a failed level is offered again
        // as 3.
        EXPECT_EQ(provider->CurrentLevelNumber(), c.completed ? 4 : 3) << c.what;
        ASSERT_TRUE(RunUntilState(LevelState::Prepared)) << c.what;
    }
}

TEST_F(LevelFlow, RestartingAndFailingKeepTheNumberAndRebuildThePlayedArea) {
    Restore(2);
    world.Fire<game::SwitchingToHome>();
    ASSERT_TRUE(RunUntilState(LevelState::Prepared));
    auto* first = parent->AreaInstance();

    world.Fire<game::LevelStarted>();
    world.Fire<game::LevelRestarting>();
    // Waits for the second ready report, since that arrives only when the area has been dealt with
    // again.
    ASSERT_TRUE(world.runner.RunUntil([&] { return readyLevels.size() == 2; }, Generous));
    EXPECT_EQ(readyLevels, (std::vector<int>{2, 2}));
    EXPECT_NE(parent->AreaInstance(), first);  // played in: rebuilt

    world.Fire<game::LevelStarted>();
    world.Fire<game::ProcessFail>();
    // ProcessFail leads to the Failing state, and the loop then rests there through the following
    // frames until LevelFailed is fired.
    EXPECT_EQ(tracker->CurrentState(), LevelState::Failing);
    world.runner.RunFrames(Generous);
    world.Fire<game::LevelFailed>();
    ASSERT_TRUE(world.runner.RunUntil([&] { return readyLevels.size() == 3; }, Generous));
    EXPECT_EQ(readyLevels, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(provider->CurrentLevelNumber(), 2);
    // Neither a restart nor a failure changes the progress, so no save is requested.
    EXPECT_EQ(world.scheduler->requests, 0);
    EXPECT_EQ(ended, 1);  // LevelFailed ends the level; a restart does not fire LevelEnded
}

TEST_F(LevelFlow, PreparingTwiceWithoutPlayingKeepsTheArea) {
    Restore(1);
    world.Fire<game::SwitchingToHome>();
    ASSERT_TRUE(RunUntilState(LevelState::Prepared));
    auto* area = parent->AreaInstance();
    world.Fire<game::SwitchingToHome>();
    // The state is already Prepared from the first pass, so the number of reports is what shows
    // that the second one finished.
    ASSERT_TRUE(world.runner.RunUntil([&] { return readyLevels.size() == 2; }, Generous));
    EXPECT_EQ(parent->AreaInstance(), area);
    // The same pointer shows that the area was kept; the child count shows that no second copy was
    // placed beside it.
    EXPECT_EQ(world.parentObject->ChildCount(), 1u);
}

TEST_F(LevelFlow, SkippingHomeStartsTheLevelOneFrameAfterPreparing) {
    Restore(1);
    int started = 0;
    auto subscription = world.bus->SubscribeScoped<game::LevelStarted>([&](const auto&) { ++started; });
    world.Fire<game::SkippingHome>();
    ASSERT_TRUE(RunUntilState(LevelState::Started));
    // The test never fires LevelStarted itself, so the single count comes from the flow.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(readyLevels, std::vector<int>{1});
}

TEST_F(LevelFlow, QuittingDuringTheEndWaitCancelsIt) {
    Restore(1);
    auto pauseTracker = world.container->Resolve<game::PauseTracker>();
    ASSERT_NE(pauseTracker, nullptr);
    world.Fire<game::LevelStarted>();
    world.Fire<game::LevelCompleting>();
    // Two frames take the sequence into its end wait without finishing it, so quitting finds a
    // timer to cancel. The cancellation surfaces as a logged error naming the signal whose
    // sequence was cut short.
    world.runner.RunFrames(2);
    world.engineInstance.GetApplication().NotifyQuitting();
    EXPECT_TRUE(world.log->Has(LogLevel::Info, "Application quitting"));
    EXPECT_TRUE(
        world.log->Contains("Error occurred while processing command for signal: game::LevelCompleting. See "
                            "next log for more details"));
    world.runner.RunFrames(Generous);  // the cancelled timer never resumes anything
}

TEST_F(LevelFlow, PauseChangesAreRelayedWithTheirLog) {
    auto pauseTracker = world.container->Resolve<game::PauseTracker>();
    std::vector<bool> seen;
    auto subscription = pauseTracker->OnApplicationPause([&](bool paused) { seen.push_back(paused); });
    world.engineInstance.GetApplication().NotifyPause(true);
    world.engineInstance.GetApplication().NotifyPause(false);
    // Both changes arrive in order and inside the Notify calls, since no frame is run in between.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(world.log->Has(LogLevel::Info, "Application paused <color=blue>true</color>"));
}

TEST_F(LevelFlow, WithoutAppliedProgressPreparingFailsAndLoadsNothing) {
    // Restore is left out on purpose. The sequence fails before preparing begins, so the state
    // stays None and does not get stuck at Preparing.
    world.Fire<game::SwitchingToHome>();
    world.runner.RunFrames(10);
    EXPECT_TRUE(readyLevels.empty());
    EXPECT_EQ(tracker->CurrentState(), LevelState::None);
    EXPECT_TRUE(world.log->Contains("no level progress has been applied yet"));
}

TEST(LevelFlowSaves, ACompletedLevelIsSavedAndTheNextRunComesBackAtIt) {
    // The directory outlives both worlds and is the one thing they share, so whatever the second
    // run knows must have been written there by the first.
    testing_support::TempDir data;
    int level = 0;
    {
        LevelWorld first(level_test::DefaultConfigs(), data.Path());
        first.Install();
        ASSERT_TRUE(first.StartSaves());
        auto provider = first.container->Resolve<game::LevelProvider>();
        EXPECT_EQ(provider->CurrentLevelNumber(), 1);  // no save yet: the first run's level
        first.CreateParent();
        first.Fire<game::GameSceneLoaded>();
        first.runner.RunFrames(3);
        first.Fire<game::LevelStarted>();
        first.Fire<game::LevelCompleting>();
        first.Fire<game::LevelCompleted>();
        // Writing a save is waited for in real time, not by counting frames. Leaving this block
        // before one has completed could leave the second run nothing to read.
        ASSERT_TRUE(first.RunUntilRealTime([&] { return first.CompletedSaves() >= 1; }));
        // Read before the restart, so the check after the block concerns completion alone: 1
        // became 2.
        level = provider->CurrentLevelNumber();
        // A restart keeps the number and writes nothing.
        first.Fire<game::LevelRestarting>();
        first.runner.RunFrames(10);
        EXPECT_EQ(provider->CurrentLevelNumber(), 2);
    }
    EXPECT_EQ(level, 2);
    LevelWorld second(level_test::DefaultConfigs(), data.Path());
    second.Install();
    ASSERT_TRUE(second.StartSaves());
    // The number is right as soon as saves have started, before the scene is loaded; the log line
    // below then shows that the loop uses it too.
    EXPECT_EQ(second.container->Resolve<game::LevelProvider>()->CurrentLevelNumber(), 2);
    second.CreateParent();
    second.Fire<game::GameSceneLoaded>();
    second.runner.RunFrames(3);
    EXPECT_TRUE(
        second.log->Has(LogLevel::Info, "<color=green>Loading level 2 with id: one, area: Area_B </color>"));
}

class BrokenLevelFlow : public LevelFlow {
protected:
    // The main order names two levels, but only "one" has a configuration, and it points to an
    // area that is not there unless a test writes it. "ghost" is therefore level 2 without a
    // configuration.
    BrokenLevelFlow()
        : LevelFlow(level_test::Configs({}, {"one", "ghost"}, {{"one", "Area_Missing", false}})) {}
};

TEST_F(BrokenLevelFlow, AMissingNextLevelStopsTheCompletedSequenceBeforeHome) {
    // The area is written here so that level 1 itself is sound and the failure can come only from
    // looking up level 2.
    level_test::WriteArea(world.content.Path(), "Area_Missing", "Area_Missing");
    Restore(1);
    world.Fire<game::LevelCompleted>();
    // The number is not left at 2 when that level cannot be built. The sequence stops there, so
    // neither the end of the level nor the switch to home is announced.
    EXPECT_EQ(provider->CurrentLevelNumber(), 1);
    EXPECT_EQ(homes, 0);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(world.log->Contains("Cannot find config for ghost"));
}

TEST_F(BrokenLevelFlow, AnAreaThatCannotBePutInPlaceLeavesHomeWaiting) {
    // The template names its area, so the level builds; instantiating it fails on the unknown field.
    std::ofstream(world.content.Path() / "Levels" / "Generated" / "Area_Missing.json")
        << R"({"name": "x", "components": [{"type": "PrefabArea", "areaId": "Area_Missing", "bogus": 1}]})";
    Restore(1);
    world.Fire<game::SwitchingToHome>();
    world.runner.RunFrames(Generous);
    EXPECT_TRUE(readyLevels.empty());
    // Unlike missing progress, this failure comes after preparing has begun, so the state stays at
    // Preparing for all 600 frames.
    EXPECT_EQ(tracker->CurrentState(), LevelState::Preparing);
    EXPECT_EQ(parent->AreaInstance(), nullptr);
    // The failed instantiation must leave nothing behind: no area is registered, and no half-built
    // object hangs under the parent.
    EXPECT_EQ(world.parentObject->ChildCount(), 0u);
    EXPECT_TRUE(
        world.log->Contains("Error occurred while processing command for signal: game::PrepareLevel"));

    // Home is still waiting for its level: the next LevelReadyToStart lets it go on.
    world.Fire(game::LevelReadyToStart{provider->CurrentLevel()});
    EXPECT_EQ(readyLevels, std::vector<int>{1});
}

}  // namespace
