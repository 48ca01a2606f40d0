/*
 * Runs the commands that switch between the home, game and end cameras and checks which camera is
 * active and what it follows. The fixture builds a level view with a main target and, when a test
 * asks for it, a controller with the three cameras. Each command then goes through the shared
 * container, so the state left by one switch is the start of the next. Other tests take away the
 * level's targets, the controller or the effect's instantiator and expect the command to complete
 * all the same.
 */
#include "game/Gameplay/CameraCommands.h"

#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/detail/CameraTargets.h"
#include "tests/game/Gameplay/CameraTestSupport.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using game::CameraType;

class CameraCommandsTest : public gameplay_tests::CamerasFixture {
protected:
    void SetUp() override {
        // The base has to go first: it prepares the container that the next lines bind into and
        // create objects from.
        CamerasFixture::SetUp();
        container.BindInstance<game::ILevelViewProvider>(provider);
        provider->view = &Make<game::DrowselLevelView>("Area");
        auto& targets = Make<game::CameraTargets>("CameraTargets", &provider->view->GetTransform());
        // Placed under the targets object, which itself sits under the level view; the fixture
        // keeps the handle because the tests compare against its transform.
        mainTargetObject = engine::GameObject::Create("Main", targets.GetTransform());
        mainTarget = &mainTargetObject->GetTransform();
        targets.MainTarget = mainTarget;
        provider->view->CameraTargets = &targets;
    }
    /// Runs a new command to its end (every camera command completes at once).
    template <class C>
    void Run() {
        auto command = container.Instantiate<C>();
        auto task = command->Execute();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(task.IsCompleted());
        ASSERT_FALSE(task.IsFaulted());
    }
    // Not part of SetUp, so that a test can run the commands with no controller bound.
    game::GameCamerasController& MakeFlowCameras() {
        home = &MakeCamera(CameraType::Home, "Home");
        game = &MakeCamera(CameraType::Game, "Game");
        end = &MakeCamera(CameraType::End, "End");
        return MakeController({home, game, end});
    }
    // Follow and look-at have to match together; with nullptr this checks that both were cleared.
    static bool Targets(game::VirtualCamera& camera, engine::Transform* target) {
        return camera.Camera()->Follow() == target && camera.Camera()->LookAt() == target;
    }

    std::shared_ptr<gameplay_tests::FixedViewProvider> provider =
        std::make_shared<gameplay_tests::FixedViewProvider>();
    std::shared_ptr<engine::GameObject> mainTargetObject;
    engine::Transform* mainTarget = nullptr;
    game::VirtualCamera* home = nullptr;
    game::VirtualCamera* game = nullptr;
    game::VirtualCamera* end = nullptr;
};

TEST_F(CameraCommandsTest, SwitchingToGameMovesTheMainTargetFromTheHomeCamera) {
    auto& controller = MakeFlowCameras();
    Run<game::SwitchToHomeCamera>();
    EXPECT_EQ(controller.CurrentCameraType(), CameraType::Home);
    EXPECT_TRUE(Targets(*home, mainTarget));

    Run<game::SwitchToGameCamera>();
    EXPECT_EQ(controller.CurrentCameraType(), CameraType::Game);
    EXPECT_EQ(controller.CurrentCamera(), game);
    // The target is moved, not shared: the camera left behind loses it in the same switch.
    EXPECT_TRUE(Targets(*home, nullptr));
    EXPECT_FALSE(home->IsActive());
    EXPECT_TRUE(game->IsActive());
    EXPECT_TRUE(Targets(*game, mainTarget));
}

TEST_F(CameraCommandsTest, TheEndCameraTakesNoTargetsAndTheGameCameraLosesItsOwn) {
    auto& controller = MakeFlowCameras();
    Run<game::SwitchToGameCamera>();
    Run<game::SwitchToEndCamera>();
    EXPECT_EQ(controller.CurrentCamera(), end);
    EXPECT_TRUE(end->IsActive());
    EXPECT_FALSE(game->IsActive());
    EXPECT_TRUE(Targets(*end, nullptr));
    // The game camera held the main target until this switch, so null here means it was cleared,
    // not that it was never set.
    EXPECT_TRUE(Targets(*game, nullptr));

    // The next level's home screen picks the target up again.
    Run<game::SwitchToHomeCamera>();
    EXPECT_TRUE(Targets(*home, mainTarget));
    EXPECT_FALSE(end->IsActive());
}

TEST_F(CameraCommandsTest, ALevelWithoutCameraTargetsLeavesTheNewCameraWithout) {
    MakeFlowCameras();
    Run<game::SwitchToHomeCamera>();
    // Removed only after the home camera has taken its target, to show that the old camera is
    // cleared even when there is nothing to hand on.
    provider->view->CameraTargets = nullptr;
    Run<game::SwitchToGameCamera>();
    EXPECT_TRUE(game->IsActive());
    EXPECT_TRUE(Targets(*game, nullptr));
    EXPECT_TRUE(Targets(*home, nullptr));
}

TEST_F(CameraCommandsTest, WithoutAGameSceneEveryCameraCommandCompletesAndDoesNothing) {
    testing_support::LogCapture log;
    // Exists without a controller and starts inactive, so a command that reached past the missing
    // controller to switch it on would be noticed.
    auto& lone = MakeCamera(CameraType::Game, "Lone");
    lone.SetActive(false);
    Run<game::SwitchToHomeCamera>();
    Run<game::SwitchToGameCamera>();
    Run<game::SwitchToEndCamera>();
    Run<game::SpawnParticlesCommand>();
    EXPECT_FALSE(lone.IsActive());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Exception).empty());
}

TEST_F(CameraCommandsTest, AnEffectThatCannotBeShownIsLoggedAndTheLevelEndGoesOn) {
    testing_support::LogCapture log;
    auto& controller = MakeFlowCameras();
    controller.levelCompletedFX = "Fx/Confetti";  // the controller was given no instantiator
    Run<game::SpawnParticlesCommand>();
    // Run has already checked that the task did not fault, so the problem shows up only as this
    // one logged exception.
    ASSERT_EQ(log->Texts(engine::LogLevel::Exception).size(), 1u);
    EXPECT_NE(log->Texts(engine::LogLevel::Exception)[0].find("instantiator"), std::string::npos);
}

}  // namespace
