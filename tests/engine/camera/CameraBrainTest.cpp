/*
 * Drives a CameraBrain with hand-stepped Update calls and checks which registered camera is live
 * and which pose comes out. Among active cameras the highest priority wins, then the latest
 * activation, and a change of the live camera blends from the pose last shown. Changes are noticed
 * in Update, so the tests alter cameras first, step, and then read ActiveCamera, IsBlending and
 * Output. The steps of 0.25 and 0.5 are exact in binary, so a 1 s blend ends exactly on a step.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace {

using engine::CameraBrain;
using engine::VirtualCamera;

// Both cameras are registered with priority 10, but SetUp leaves only home active and spends the
// first Update on it, so a test body begins with home live and no blend running.
class CameraBrainTest : public ::testing::Test {
protected:
    // Declared before the cameras: their initialisers call Make, which registers them here, and
    // members are built in declaration order.
    CameraBrain brain;
    std::shared_ptr<VirtualCamera> home = Make("Home", {0, 10, 0});
    std::shared_ptr<VirtualCamera> game = Make("Game", {0, 0, -10});

    std::shared_ptr<VirtualCamera> Make(const char* name, glm::vec3 at, int priority = 10) {
        auto camera = std::make_shared<VirtualCamera>(name, priority);
        camera->SetPose(at, glm::quat(1, 0, 0, 0));
        brain.Register(camera);
        return camera;
    }
    void SetUp() override {
        brain.SetDefaultBlend({CameraBrain::BlendStyle::EaseInOut, 1.0f});
        game->SetActive(false);
        brain.Update(0.25f);
    }
};

TEST_F(CameraBrainTest, FirstLiveCameraIsACut) {
    EXPECT_EQ(brain.ActiveCamera(), home);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_EQ(brain.Output().position, home->Position());
}

TEST_F(CameraBrainTest, BlendFinishesExactlyAfterItsTime) {
    struct Case {
        CameraBrain::BlendStyle style;
        float halfway;  // curve value at half the blend time
    };
    for (const Case& c :
         {Case{CameraBrain::BlendStyle::EaseInOut, 0.5f}, Case{CameraBrain::BlendStyle::Linear, 0.5f},
          Case{CameraBrain::BlendStyle::EaseIn, 0.25f}, Case{CameraBrain::BlendStyle::EaseOut, 0.75f}}) {
        brain.SetDefaultBlend({c.style, 1.0f});
        // The cases share one brain, so each blends back from where the last one ended: home to
        // game, then game to home, and so on.
        const bool toGame = brain.ActiveCamera() == home;
        const auto from = toGame ? home : game;
        const auto to = toGame ? game : home;
        // Both flags change before the next Update, so the brain sees a single switch. The
        // outgoing camera is inactive from here on, yet its pose is still where the blend begins.
        to->SetActive(true);
        from->SetActive(false);
        brain.Update(0.25f);  // the change is seen here; the screen still shows the old view
        EXPECT_TRUE(brain.IsBlending());
        EXPECT_EQ(brain.ActiveCamera(), to);
        EXPECT_EQ(brain.Output().position, from->Position());
        // The step that noticed the switch added no blend time, so these two reach 0.5 of 1 s.
        // EaseIn is at 0.25 there: from home (0, 10, 0) to game (0, 0, -10) that gives (0, 7.5,
        // -2.5).
        brain.Update(0.25f);
        brain.Update(0.25f);
        EXPECT_TRUE(brain.IsBlending());
        const glm::vec3 expected = from->Position() * (1.0f - c.halfway) + to->Position() * c.halfway;
        EXPECT_LT(glm::length(brain.Output().position - expected), 1e-4f);
        // At 0.75 the blend still runs; the next step reaches 1.0 and ends it. From then on the
        // output equals the target's whole state, with no rounding left over from the curve.
        brain.Update(0.25f);
        EXPECT_TRUE(brain.IsBlending());
        brain.Update(0.25f);
        EXPECT_FALSE(brain.IsBlending());
        EXPECT_EQ(brain.Output(), to->State());
    }
}

TEST_F(CameraBrainTest, CutAndZeroTimeBlendsSwitchAtOnce) {
    // Either half is enough for an instant switch: the Cut style ignores its 2 s, and a time of
    // zero overrides the easing style.
    for (CameraBrain::Blend blend : {CameraBrain::Blend{CameraBrain::BlendStyle::Cut, 2.0f},
                                     CameraBrain::Blend{CameraBrain::BlendStyle::EaseInOut, 0.0f}}) {
        brain.SetDefaultBlend(blend);
        auto next = brain.ActiveCamera() == home ? game : home;
        // The live camera stays active, so the next one has to outrank it: game gets 11 against
        // 10, then home gets 12 against 11.
        next->SetPriority(brain.ActiveCamera()->Priority() + 1);
        next->SetActive(true);
        brain.Update(0.25f);
        EXPECT_FALSE(brain.IsBlending());
        EXPECT_EQ(brain.Output(), next->State());
    }
}

TEST_F(CameraBrainTest, HighestPriorityThenLastActivatedWins) {
    // Registered before game is activated, so only its priority of 20 can keep it live against the
    // later activation.
    auto end = Make("End", {5, 5, 5}, 20);
    brain.SetDefaultBlend({CameraBrain::BlendStyle::Cut, 0.0f});
    game->SetActive(true);
    brain.Update(0.25f);
    EXPECT_EQ(brain.ActiveCamera(), end);  // priority beats recency
    end->SetActive(false);
    brain.Update(0.25f);
    EXPECT_EQ(brain.ActiveCamera(), game);  // activated after home
    // Game stays active throughout. Switching home off and on again makes it the more recent of
    // two cameras with equal priority, so it takes over.
    home->SetActive(false);
    brain.Update(0.25f);
    home->SetActive(true);
    brain.Update(0.25f);
    EXPECT_EQ(brain.ActiveCamera(), home);  // re-activated last
    game->SetPriority(11);
    brain.Update(0.25f);
    EXPECT_EQ(brain.ActiveCamera(), game);
}

TEST_F(CameraBrainTest, InterruptedBlendContinuesFromWhatIsOnScreen) {
    game->SetActive(true);
    home->SetActive(false);
    brain.Update(0.25f);
    // Halfway through the 1 s blend, so the output lies between the two cameras and matches
    // neither. The blend to End has to start from this pose.
    brain.Update(0.5f);
    const engine::VirtualCameraState midway = brain.Output();
    auto end = Make("End", {20, 0, 0}, 30);
    brain.Update(0.25f);
    EXPECT_EQ(brain.ActiveCamera(), end);
    EXPECT_EQ(brain.Output(), midway);  // no jump
    EXPECT_TRUE(brain.IsBlending());
}

TEST_F(CameraBrainTest, NoLiveCameraKeepsTheLastViewAndDestroyedCamerasDropOut) {
    home->SetActive(false);
    brain.Update(0.25f);
    // With nothing active there is no live camera, but the output holds its last pose instead of
    // jumping to a default.
    EXPECT_EQ(brain.ActiveCamera(), nullptr);
    EXPECT_EQ(brain.Output().position, home->Position());
    game->SetActive(true);
    brain.Update(0.25f);
    EXPECT_EQ(brain.ActiveCamera(), game);
    // This drops the last owning handle the test holds. The brain must not keep the camera alive
    // itself, and its next Update finds no live camera.
    game.reset();
    brain.Update(0.25f);
    EXPECT_EQ(brain.ActiveCamera(), nullptr);
}

TEST_F(CameraBrainTest, FollowAndLookAtTrackMovingTargets) {
    // The lambdas capture this variable by reference and are asked again on each Update, so
    // assigning to it is enough to move the target.
    glm::vec3 target{1, 0, 1};
    home->followOffset = {0, 3, -4};
    home->SetFollow([&] { return target; });
    home->SetLookAt([&] { return target; });
    brain.Update(0.25f);
    EXPECT_EQ(brain.Output().position, target + home->followOffset);
    target = {4, 0, 2};
    brain.Update(0.25f);
    const auto& out = brain.Output();
    EXPECT_EQ(out.position, target + home->followOffset);
    // Local +Z is the viewing direction, so once rotated it must point from the camera to the
    // target.
    EXPECT_LT(glm::length(out.rotation * glm::vec3(0, 0, 1) - glm::normalize(target - out.position)), 1e-5f);
    home->ClearFollow();
    home->ClearLookAt();
    EXPECT_FALSE(home->HasFollow());
    brain.Update(0.25f);
    EXPECT_EQ(brain.Output().position, home->Position());
    EXPECT_EQ(brain.Output().rotation, home->Rotation());
}

}  // namespace
