/*
 * Checks how a swipe over an object becomes a throw. Two plain tests call the static force
 * calculation with fixed drags, durations and densities, so its arithmetic is tested without a
 * scene. The fixture tests then build a camera, a ball with a rigid body and a fake input, and
 * send swipes through the running handler. What they observe is the Thrown flag of the pickable
 * and the velocity of the body, which moves only after further frames.
 */
#include "game/Gameplay/ObjectThrowHandler.h"

#include "engine/core/Event.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

using game::ObjectThrowHandler;
using game::ObjectThrowHandlerSettings;

// The clamps are far wider than most cases reach, so the expected values show the unclamped
// arithmetic. Bit 8 of the mask matches the layer the fixture gives the ball; if the two differ,
// no press can pick it.
ObjectThrowHandlerSettings WideOpen() {
    ObjectThrowHandlerSettings s;
    s.throwableMask = 1u << 8;
    s.xThrowForce = 0.5f;
    s.yThrowForce = 0.5f;
    s.zThrowForce = 10.0f;
    s.xThrowClampMin = -1000;
    s.xThrowClampMax = 1000;
    s.yThrowClampMin = 0;
    s.yThrowClampMax = 1000;
    s.zThrowClampMin = 0;
    s.zThrowClampMax = 1000;
    return s;
}

struct ForceCase {
    const char* name;
    glm::vec2 delta;
    float duration;
    float dpi;
    glm::vec3 expected;
};

TEST(ObjectThrowForce, ScalesTheDragByTheScreenDensityAndClamps) {
    auto clamped = WideOpen();
    clamped.xThrowClampMax = 200;
    clamped.yThrowClampMin = 50;
    // Sideways and upward force is pixels times the axis force times dpi / 100: 300 * 0.5 * 4 =
    // 600. A density of 0 falls back to the factor 2.13. Depth depends on time alone, 10 / 0.5 =
    // 20 and 10 / 2 = 5.
    const ForceCase cases[] = {
        {"300 px right in 0.5 s at 400 dpi", {300, 0}, 0.5f, 400, {600, 0, 20}},
        {"the same on a screen reporting 0 dpi", {300, 0}, 0.5f, 0, {300 * 0.5f * 2.13f, 0, 20}},
        {"upwards and slower", {0, 100}, 2.0f, 100, {0, 50, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 f = ObjectThrowHandler::CameraSpaceForce(WideOpen(), c.delta, c.duration, c.dpi);
        EXPECT_NEAR(f.x, c.expected.x, 1e-3);
        EXPECT_NEAR(f.y, c.expected.y, 1e-3);
        EXPECT_NEAR(f.z, c.expected.z, 1e-3);
    }
    const glm::vec3 f = ObjectThrowHandler::CameraSpaceForce(clamped, {300, 0}, 0.5f, 400);
    EXPECT_FLOAT_EQ(f.x, 200);  // clamped from 600
    EXPECT_FLOAT_EQ(f.y, 50);   // a release without vertical movement still gets the minimum lift
}

TEST(ObjectThrowForce, AReleaseInThePressFrameGetsTheStrongestPushNotANaN) {
    auto s = WideOpen();
    // With a duration of 0 the forward force lands on zThrowClampMax. Setting the force to 0 as
    // well makes the plain quotient 0 / 0, and the expected result is then 0.
    EXPECT_FLOAT_EQ(ObjectThrowHandler::CameraSpaceForce(s, {0, 0}, 0, 0).z, 1000);
    s.zThrowForce = 0;
    EXPECT_FLOAT_EQ(ObjectThrowHandler::CameraSpaceForce(s, {0, 0}, 0, 0).z, 0);
}

using gameplay_tests::FakeInput;

class ObjectThrowHandlerTest : public gameplay_tests::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Settings, density and input are bound before Make creates the handler, which gets them
        // from the container.
        container.BindInstance<orvane::IInputProvider>(input);
        container.BindInstance(std::make_shared<ObjectThrowHandlerSettings>(WideOpen()));
        container.BindInstance(std::make_shared<game::ScreenDpi>(game::ScreenDpi{100}));
        auto camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>().SetPixelSize({540, 960});
        auto ball = engine::GameObject::Create("Ball");
        ball->SetLayer(8);
        ball->GetTransform().SetWorldPosition({0, 0, 5});
        body = &ball->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        ball->AddComponent<engine::SphereCollider>();
        pickable = &ball->AddComponent<game::Pickable>();
        Make<ObjectThrowHandler>("Thrower");
        runner.RunFrames(2);
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    engine::PhysicsWorld world{engineInstance};
    engine::Rigidbody* body = nullptr;
    game::Pickable* pickable = nullptr;
    // The middle of the 540 x 960 picture, where the ball straight ahead of the camera appears.
    const glm::vec2 centre{270, 480};
};

TEST_F(ObjectThrowHandlerTest, APressOnThePickableAndASwipeThrowItForwardOnce) {
    // Screen y grows downwards: this flick goes up the screen, so the object is pushed up.
    input->Swipe(centre, centre + glm::vec2(0, -100), runner, 10);
    EXPECT_TRUE(pickable->Thrown());
    runner.RunFrames(2);
    EXPECT_GT(body->Velocity().z, 0.1f);
    EXPECT_GT(body->Velocity().y, 0.1f);

    // The flying object is pressed again: nothing more happens.
    const glm::vec3 before = body->Velocity();
    int finished = 0;
    auto counting = pickable->OnThrowFinished([&] { ++finished; });
    input->Swipe(centre, centre + glm::vec2(0, 300), runner, 1);
    // Thrown is already true by now, so the count of finish callbacks is what reveals a second
    // throw.
    EXPECT_EQ(finished, 0);
    runner.RunFrames(1);
    EXPECT_NEAR(body->Velocity().y, before.y, 0.05f);
}

TEST_F(ObjectThrowHandlerTest, PressesAreTopLeftPixelsWhileTheCameraCountsFromTheBottom) {
    // The object sits above the middle of the picture: only a press in the upper half picks it.
    body->GetGameObject().GetTransform().SetWorldPosition({0, 1.5f, 5});
    runner.RunFrames(1);
    const glm::vec3 seen = engine::Camera::Main()->WorldToScreenPoint({0, 1.5f, 5});
    ASSERT_GT(seen.y, 480.0f);
    // The camera's y is passed on unflipped, so this press lands in the lower half and misses. The
    // next swipe mirrors it: a seen y of 700 would become a press at 960 - 700 = 260.
    input->Swipe({seen.x, seen.y}, {270, 100}, runner, 5);
    EXPECT_FALSE(pickable->Thrown());
    input->Swipe({seen.x, 960.0f - seen.y}, {270, 100}, runner, 5);
    EXPECT_TRUE(pickable->Thrown());
}

TEST_F(ObjectThrowHandlerTest, APressThatMissesThrowsNothing) {
    input->Swipe({10, 10}, {10, 400}, runner, 10);
    runner.RunFrames(2);
    EXPECT_FALSE(pickable->Thrown());
    // Gravity is off for this body, so any speed here could come only from a throw.
    EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 1e-4);
}

}  // namespace
