/*
 * Tests the physics world as a whole: falling and resting contacts, fixed stepping, interpolation
 * between steps, gravity, the world's lifetime and the errors it throws. Most tests use the shared
 * fixture, whose frames last one fixed step of 0.02 s, so a frame count converts directly into
 * simulated time. Two tests switch to 60 Hz frames to pull frames and steps apart. The lifetime
 * test builds its own engine, because the fixture's world already exists before a test body can
 * create objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::RigidbodyDesc;
using physics_tests::ContactLog;
using physics_tests::kStep;

namespace {

class PhysicsWorldTest : public physics_tests::PhysicsFixture {};

TEST_F(PhysicsWorldTest, BallDroppedFromOneMetreLandsAfterAboutFortyFiveHundredthsOfASecond) {
    Ground();
    auto ball = Ball("Ball", {0, 1.5f, 0});  // its lowest point is 1 m above the ground
    auto& contacts = ball->AddComponent<ContactLog>();

    // The limit of 200 frames is 4 s of simulated time. The assertion must end the test on a
    // timeout, since front() below is undefined on an empty list.
    ASSERT_TRUE(runner.RunUntil([&] { return !contacts.enterTimes.empty(); }, 200));
    // sqrt(2 × 1 m / 9.81 m/s²) = 0.4515 s, known within a step of 0.02 s.
    EXPECT_NEAR(contacts.enterTimes.front(), 0.4515, 0.02);
    EXPECT_EQ(contacts.Changes().front(), "CollisionEnter Ground");

    Frames(100);
    EXPECT_NEAR(ball->GetTransform().WorldPosition().y, 0.5f, 0.02f) << "it comes to rest on the ground";
    EXPECT_EQ(contacts.Count("CollisionEnter Ground"), 1) << "resting is one lasting contact";
    EXPECT_EQ(contacts.Count("CollisionExit Ground"), 0);
}

TEST_F(PhysicsWorldTest, RunsOneStepPerFixedStepOfTheFrameLoop) {
    // Frames are now shorter than steps, so some frames run no step: 60 frames of 1/60 s hold 50
    // steps of 1/50 s.
    runner.SetFrameSeconds(1.0 / 60.0);
    auto ball = Ball("Ball", {0, 10, 0});
    Frames(60);

    EXPECT_EQ(world.StepCount(), 50u) << "one second of 1/50 s steps";
    const double t = 50 * kStep;
    // The closed formula gives 10 - 4.905 = 5.095. Stepwise integration deviates from it: updating
    // velocity before position, for example, falls 9.81 × 0.02² × 1275 = 5.003 m in 50 steps,
    // about 0.098 lower, hence the tolerance of 0.1.
    EXPECT_NEAR(ball->GetTransform().WorldPosition().y, 10 - 0.5 * 9.81 * t * t, 0.1);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, -9.81f, 1e-3f);

    engine.GetTime().SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(world.StepCount(), 50u) << "paused time runs no steps";
}

TEST_F(PhysicsWorldTest, InterpolatedPoseTrailsTheSimulationByTheFrameFraction) {
    runner.SetFrameSeconds(1.0 / 60.0);
    auto mover = Ball("Mover", {0, 0, 0}, RigidbodyDesc{.useGravity = false});
    auto child = GameObject::Create("Child", mover->GetTransform());
    child->GetTransform().SetLocalPosition({0, 1, 0});
    auto& body = *mover->GetComponent<Rigidbody>();
    body.SetVelocity({1, 0, 0});

    // Interpolation needs a completed step to look back on, so the checks start only after the
    // first one.
    ASSERT_TRUE(runner.RunUntil([&] { return world.StepCount() > 0; }, 5));
    bool sawFraction = false;
    for (int frame = 0; frame < 12; ++frame) {
        runner.Step();
        const float f = world.InterpolationFactor();
        // At 1 m/s a step covers 0.02 m. With the current x at 0.10 and a fraction of 0.25, the
        // interpolated x is 0.10 - 0.02 + 0.005 = 0.085.
        const float current = mover->GetTransform().WorldPosition().x;
        // The pose of one step ago plus the frame's fraction of a step.
        EXPECT_NEAR(body.InterpolatedPosition().x, current - kStep + f * kStep, 1e-5f) << "frame " << frame;
        // The child has no body of its own, so its matrix must take the smoothed x from its parent
        // and add its local offset of 1 in y.
        const glm::mat4 rendered = world.InterpolatedLocalToWorld(child->GetTransform());
        EXPECT_NEAR(rendered[3].x, body.InterpolatedPosition().x, 1e-5f);
        EXPECT_NEAR(rendered[3].y, 1.0f, 1e-5f);
        // Records that at least one frame fell well inside a step; with fractions near 0 or 1
        // alone, the formula above would hardly be exercised.
        sawFraction = sawFraction || (f > 0.1f && f < 0.9f);
    }
    EXPECT_TRUE(sawFraction) << "60 Hz frames over 50 Hz steps fall between steps";

    mover->GetTransform().SetWorldPosition({5, 0, 0});
    EXPECT_EQ(body.InterpolatedPosition(), glm::vec3(5, 0, 0)) << "a pose set by code shows at once";
    runner.Step();
    EXPECT_NEAR(body.InterpolatedPosition().x, mover->GetTransform().WorldPosition().x, kStep)
        << "a teleport is not smoothed over";
    // Blending from the old place, which is well below x = 1, would give a value under 5. The
    // teleport must therefore replace the earlier pose as well as the current one.
    EXPECT_GE(body.InterpolatedPosition().x, 5.0f);
}

TEST_F(PhysicsWorldTest, GravityCanBeChangedForTheWorldAndSwitchedOffPerBody) {
    auto falling = Ball("Falling", {0, 10, 0});
    auto floating = Ball("Floating", {5, 10, 0}, RigidbodyDesc{.useGravity = false});
    EXPECT_EQ(world.Gravity(), glm::vec3(0, -9.81f, 0));

    Frames(10);
    EXPECT_LT(falling->GetTransform().WorldPosition().y, 10.0f);
    // Exact equality is intended: without gravity or contact nothing may alter the height, not
    // even by rounding.
    EXPECT_EQ(floating->GetTransform().WorldPosition().y, 10.0f);

    world.SetGravity({0, 9.81f, 0});
    // After 10 steps the ball falls at about 1.96 m/s. Without this reset, the reversed gravity
    // would need another 10 steps just to stop it, and it would not end above its starting height.
    falling->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    const float before = falling->GetTransform().WorldPosition().y;
    Frames(10);
    EXPECT_GT(falling->GetTransform().WorldPosition().y, before);
    EXPECT_EQ(engine::Physics::Gravity(), glm::vec3(0, 9.81f, 0));
}

TEST(PhysicsWorldLifetime, TakesInWhatExistsAndReleasesItWhenDestroyed) {
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner(engine, kStep);
    auto ground = GameObject::Create("Ground");
    ground->AddComponent<engine::BoxCollider>();
    auto ball = GameObject::Create("Ball");
    ball->GetTransform().SetWorldPosition({0, 3, 0});
    auto& body = ball->AddComponent<Rigidbody>();
    auto& sphere = ball->AddComponent<engine::SphereCollider>();
    body.SetVelocity({0, 1, 0});
    EXPECT_FALSE(body.IsInWorld());

    {
        // The inner scope ends the world's life while the objects live on, so the checks after it
        // see what the world leaves behind.
        PhysicsWorld world(engine);
        EXPECT_EQ(PhysicsWorld::Current(), &world);
        EXPECT_EQ(world.BodyCount(), 1u);
        EXPECT_EQ(world.ColliderCount(), 2u);
        EXPECT_TRUE(sphere.IsInWorld());
        EXPECT_THROW(PhysicsWorld second(engine), std::logic_error);
        runner.Step();
        // One step takes 9.81 × 0.02 = 0.196 m/s off the upward 1 m/s, which leaves about 0.80.
        EXPECT_LT(body.Velocity().y, 1.0f) << "the velocity set beforehand was handed over and gravity acts";
    }
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    EXPECT_FALSE(body.IsInWorld());
    EXPECT_FALSE(sphere.IsInWorld());
    const float y = ball->GetTransform().WorldPosition().y;
    runner.RunFrames(5);
    EXPECT_EQ(ball->GetTransform().WorldPosition().y, y) << "no world, no simulation";
    EXPECT_THROW(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}), std::logic_error);
}

TEST_F(PhysicsWorldTest, StepRejectsNonPositiveDurationsAndReentry) {
    EXPECT_THROW(world.Step(0), std::invalid_argument);
    EXPECT_THROW(world.Step(-kStep), std::invalid_argument);
    // NaN makes every ordered comparison false, so a plain test for "zero or less" would let it
    // through.
    EXPECT_THROW(world.Step(NAN), std::invalid_argument);

    Ground();
    // The ball starts 5 cm above the ground and needs about 0.1 s, or 5 steps, to touch it, so 10
    // frames are enough.
    auto ball = Ball("Ball", {0, 0.55f, 0});
    bool threw = false;
    // Calls Step from inside a callback that a running step has triggered. The duration is valid
    // here, so the exception can only concern the reentry. It is caught within the callback to
    // keep it from unwinding through the outer step.
    ball->AddComponent<ContactLog>().onCollisionEnter = [&](const engine::Collision&) {
        try {
            world.Step(kStep);
        } catch (const std::logic_error&) {
            threw = true;
        }
    };
    Frames(10);
    EXPECT_TRUE(threw);
}

}  // namespace
