/*
 * Drives a real engine frame by frame and checks which virtual camera the brain makes live and
 * what pose and field of view it writes to the camera beside it. The fixture holds one main camera
 * with a brain, and AddVirtual adds candidates with different priorities. Tests change priorities,
 * activity, targets or the time scale between steps and read the brain's results after a step,
 * because the brain applies them as frames run. The time-scale test builds its own engine for each
 * case, so no clock or blend carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraBrainComponent.h"
#include "engine/graphics/VirtualCameraComponent.h"

using engine::CameraBrain;
using engine::CameraBrainComponent;
using engine::GameObject;
using engine::VirtualCameraComponent;

namespace {

class CameraBrainComponentTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // A step of 0.1 seconds turns blend times into frame counts: a blend of 1 second takes ten
    // steps. The runner and the scene come from the engine, so the engine has to be declared
    // before them.
    engine::HeadlessRunner runner{engine, 0.1};
    engine::Scene& scene = engine.GetScenes().CreateScene("Test");
    std::shared_ptr<GameObject> cameraObject = GameObject::Create("Main Camera", scene);
    engine::Camera& camera = cameraObject->AddComponent<engine::Camera>();
    CameraBrainComponent& brain = cameraObject->AddComponent<CameraBrainComponent>();

    // The local shared_ptr ends with the call, so the returned reference relies on the object
    // being held elsewhere.
    VirtualCameraComponent& AddVirtual(const std::string& name, glm::vec3 position, int priority, float fov) {
        auto object = GameObject::Create(name, scene);
        object->GetTransform().SetLocalPosition(position);
        auto& vcam = object->AddComponent<VirtualCameraComponent>();
        vcam.SetPriority(priority);
        vcam.fieldOfView = fov;
        return vcam;
    }
};

TEST_F(CameraBrainComponentTest, BlendBetweenTwoVirtualCamerasFinishesAfterTheBlendTime) {
    brain.SetDefaultBlend({CameraBrain::BlendStyle::Linear, 1.0f});
    auto& home = AddVirtual("Home", {0, 5, -10}, 10, 50.0f);
    auto& game = AddVirtual("Game", {4, 3, -6}, 5, 40.0f);
    runner.Step();
    EXPECT_EQ(brain.ActiveVirtualCamera(), &home);
    EXPECT_FALSE(brain.IsBlending());  // the first camera is cut to
    EXPECT_EQ(cameraObject->GetTransform().WorldPosition(), glm::vec3(0, 5, -10));
    EXPECT_FLOAT_EQ(camera.fieldOfView, 50.0f);

    // Raising 5 to 20 beats Home's 10. The step that notices this starts the blend at zero elapsed
    // time, so five more steps give 0.5 seconds: x = 2 between 0 and 4, and a field of view of 45
    // between 50 and 40.
    game.SetPriority(20);
    runner.Step();
    EXPECT_EQ(brain.ActiveVirtualCamera(), &game);
    EXPECT_TRUE(brain.IsBlending());
    for (int i = 0; i < 5; ++i) runner.Step();  // half way
    EXPECT_TRUE(brain.IsBlending());
    const glm::vec3 middle = cameraObject->GetTransform().WorldPosition();
    EXPECT_NEAR(middle.x, 2.0f, 0.05f);
    EXPECT_NEAR(camera.fieldOfView, 45.0f, 0.1f);
    for (int i = 0; i < 5; ++i) runner.Step();
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_EQ(cameraObject->GetTransform().WorldPosition(), glm::vec3(4, 3, -6));
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);
}

TEST_F(CameraBrainComponentTest, DeactivatingTheLiveCameraHandsOverToTheNextOne) {
    brain.SetDefaultBlend({CameraBrain::BlendStyle::Cut, 0.0f});
    auto& home = AddVirtual("Home", {0, 5, -10}, 10, 50.0f);
    auto& game = AddVirtual("Game", {4, 3, -6}, 5, 40.0f);
    runner.Step();
    // Game still has the lower priority, so it can go live only because an inactive camera no
    // longer counts.
    home.GetGameObject().SetActive(false);
    runner.Step();
    EXPECT_EQ(brain.ActiveVirtualCamera(), &game);
    EXPECT_EQ(cameraObject->GetTransform().WorldPosition(), glm::vec3(4, 3, -6));
    engine::Object::DestroyImmediate(game.GetGameObject());
    runner.Step();
    EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(cameraObject->GetTransform().WorldPosition(), glm::vec3(4, 3, -6));  // keeps the last view
}

TEST(CameraBrainComponentTimeTest, BlendsRunOnScaledOrUnscaledTime) {
    struct Case {
        bool ignoreTimeScale;
        bool blendingAfterOneSecond;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.ignoreTimeScale ? "unscaled" : "scaled");
        engine::Engine local;
        engine::HeadlessRunner localRunner{local, 0.1};
        auto& s = local.GetScenes().CreateScene("Local");
        auto main = GameObject::Create("Main", s);
        main->AddComponent<engine::Camera>();
        auto& localBrain = main->AddComponent<CameraBrainComponent>();
        localBrain.ignoreTimeScale = c.ignoreTimeScale;
        localBrain.SetDefaultBlend({CameraBrain::BlendStyle::EaseInOut, 0.5f});
        auto a = GameObject::Create("A", s);
        a->AddComponent<VirtualCameraComponent>().SetPriority(10);
        auto b = GameObject::Create("B", s);
        auto& vb = b->AddComponent<VirtualCameraComponent>();
        vb.SetPriority(1);
        // This step makes A live with a cut, so that raising B afterwards starts a blend between
        // two cameras.
        localRunner.Step();
        local.GetTime().SetTimeScale(0.0f);
        vb.SetPriority(20);
        // Ten steps are 1 second of unscaled time, twice the blend time of 0.5 seconds, while the
        // scaled clock stands still at scale 0 and leaves the blend unfinished.
        localRunner.RunFrames(10);
        EXPECT_EQ(localBrain.IsBlending(), c.blendingAfterOneSecond);
    }
}

TEST_F(CameraBrainComponentTest, FollowAndLookAtTrackTargetsAfterTheyMoveInLateUpdate) {
    auto target = GameObject::Create("Target", scene);
    auto& vcam = AddVirtual("Follow", {0, 0, 0}, 10, 60.0f);
    vcam.SetFollow(&target->GetTransform());
    vcam.SetLookAt(&target->GetTransform());
    vcam.followOffset = {0, 2, -5};
    // The offset is added to the target: (3, 0, 3) + (0, 2, -5) = (3, 2, -2). From there the
    // target lies along (0, -2, 5), the direction checked below.
    target->GetTransform().SetLocalPosition({3, 0, 3});
    runner.Step();
    const engine::Transform& t = cameraObject->GetTransform();
    EXPECT_EQ(t.WorldPosition(), glm::vec3(3, 2, -2));
    EXPECT_NEAR(glm::dot(t.Forward(), glm::normalize(glm::vec3(0, -2, 5))), 1.0f, 1e-5f);

    engine::Object::DestroyImmediate(*target);
    EXPECT_EQ(vcam.Follow(), nullptr);
    runner.Step();  // back at its own placed pose
    EXPECT_EQ(t.WorldPosition(), glm::vec3(0, 0, 0));
}

}  // namespace
