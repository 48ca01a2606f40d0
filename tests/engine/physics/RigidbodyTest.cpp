/*
 * Steps a physics world by the fixed step kStep and checks how forces, drag, the centre of mass,
 * sleeping, kinematic mode and the object hierarchy change the motion of bodies. A test places
 * objects through the fixture, acts on a Rigidbody or a Transform, advances with world.Step or
 * Frames, then reads velocity and position back. Forces and MovePosition take effect only in the
 * next step, so the order of call, step and check is part of what is tested.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::RigidbodyDesc;
using physics_tests::ContactLog;
using physics_tests::kStep;

namespace {

// Holds the ball in a member because FreeBall hands out only a reference: the shared pointer in
// free keeps the object alive until the test ends or free is assigned again.
class RigidbodyTest : public physics_tests::PhysicsFixture {
protected:
    /// A ball floating in empty space, so that only what the test does moves it.
    Rigidbody& FreeBall(float mass = 1.0f) {
        // Gravity and angular drag are off so that the expected speeds can be written as plain
        // formulas. Linear drag is left at its default, and the tests that expect an unchanged
        // speed after a second step rely on that default being zero.
        free = Ball("Free", {0, 0, 0}, RigidbodyDesc{.mass = mass, .angularDrag = 0, .useGravity = false});
        return *free->GetComponent<Rigidbody>();
    }
    std::shared_ptr<GameObject> free;
};

// One force mode with the x velocity it must produce from rest. Force and Acceleration scale with
// the step, Force and Impulse divide by the mass, and VelocityChange does neither: with amount 10
// and mass 2, Impulse gives 10 / 2 = 5 and VelocityChange gives 10.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float amount;
    float mass;
    float velocity;  // after one step
};

class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityOnceAtTheNextStep) {
    const ForceCase& c = GetParam();
    Rigidbody& body = FreeBall(c.mass);
    body.AddForce({c.amount, 0, 0}, c.mode);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f)) << "nothing happens before the step";

    world.Step(kStep);
    EXPECT_NEAR(body.Velocity().x, c.velocity, 1e-5f);
    world.Step(kStep);
    EXPECT_NEAR(body.Velocity().x, c.velocity, 1e-5f) << "a force lasts one step only";
    // Two steps cover two full step lengths, which holds only if a step updates the velocity
    // before it moves the body. For Impulse that is 2 × 5 × kStep; moving first would leave the
    // first step without any travel.
    EXPECT_NEAR(free->GetTransform().WorldPosition().x, 2 * c.velocity * kStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10, 2, 10 * kStep / 2},  // F × step ÷ m
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10, 2, 10 * kStep},
                      ForceCase{"Impulse", ForceMode::Impulse, 10, 2, 5},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10, 2, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ForcesAddedBetweenStepsAddUpAndActOnce) {
    Rigidbody& body = FreeBall(2);
    // No mode is given, so this also pins the default: the expected speeds are those of
    // ForceMode::Force. Along x the two pushes sum to 20, and with mass 2 that makes 10 × kStep;
    // along z it is 2 × kStep.
    body.AddForce({10, 0, 0});
    body.AddForce({0, 0, 4});
    body.AddForce({10, 0, 0});
    world.Step(kStep);
    EXPECT_NEAR(body.Velocity().x, 20 * kStep / 2, 1e-6f);
    EXPECT_NEAR(body.Velocity().z, 4 * kStep / 2, 1e-6f);
}

// One lever arm and the spin it must cause. Each component of spinSign is 0 for an axis that must
// stay still, or 1 or -1 for the direction in which the body must turn.
struct LeverCase {
    const char* name;
    glm::vec3 offset;  // from the centre of mass
    glm::vec3 spinSign;
};

class ForceAtPosition : public RigidbodyTest, public ::testing::WithParamInterface<LeverCase> {};

TEST_P(ForceAtPosition, OffCentrePushesSpinTheBodyAndMoveItAsMuch) {
    const LeverCase& c = GetParam();
    Rigidbody& body = FreeBall(1);
    world.Step(kStep);  // the body joins and settles its centre of mass
    body.AddForceAtPosition({0, 0, 50}, body.WorldCenterOfMass() + c.offset);
    world.Step(kStep);

    EXPECT_NEAR(body.Velocity().z, 50 * kStep, 1e-5f) << "the push moves the centre of mass as a central one";
    const glm::vec3 spin = body.AngularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        if (c.spinSign[axis] == 0) {
            EXPECT_NEAR(spin[axis], 0.0f, 1e-6f) << "axis " << axis;
        } else {
            // Multiplying by the sign folds both directions into one check: a spin of -0.3 with
            // sign -1 becomes 0.3 and passes, while a spin the wrong way turns negative and fails.
            // Only direction and a minimum are checked, so the case does not depend on the exact
            // inertia.
            EXPECT_GT(spin[axis] * c.spinSign[axis], 0.1f) << "axis " << axis;
        }
    }
}

// The spin follows offset × force. For ToTheRight, (r, 0, 0) × (0, 0, F) = (0, -rF, 0), hence the
// -1 on y.
INSTANTIATE_TEST_SUITE_P(
    Levers, ForceAtPosition,
    ::testing::Values(LeverCase{"AtTheCentre", {0, 0, 0}, {0, 0, 0}},
                      LeverCase{"Above", {0, 0.4f, 0}, {1, 0, 0}},  // (0, r, 0) × (0, 0, F) = +x
                      LeverCase{"ToTheRight", {0.4f, 0, 0}, {0, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, TinyOffsetFromTheCentreGivesASlightSpin) {
    Rigidbody& body = FreeBall(1);
    world.Step(kStep);
    // The torque is 0.002 × 500 = 1, against 0.4 × 50 = 20 in the lever cases. The spin must be
    // small but not zero, so a short lever arm may not be rounded away to a central push.
    body.AddForceAtPosition({0, 0, 500}, body.WorldCenterOfMass() + glm::vec3(0.002f, 0, 0));
    world.Step(kStep);
    const float spin = glm::length(body.AngularVelocity());
    EXPECT_GT(spin, 0.0f);
    EXPECT_LT(spin, 1.0f);
}

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDragTimesStep) {
    free = Ball("Free", {0, 0, 0}, RigidbodyDesc{.drag = 2, .useGravity = false});
    Rigidbody& body = *free->GetComponent<Rigidbody>();
    body.SetVelocity({10, 0, 0});
    world.Step(kStep);
    // The tolerance is tight enough to tell this formula from the simpler v × (1 - drag × step).
    // With a step of 0.02, for example, the two give 9.615 and 9.6.
    EXPECT_NEAR(body.Velocity().x, 10 / (1 + 2 * kStep), 1e-3f);
    body.SetDrag(0);
    const float before = body.Velocity().x;
    world.Step(kStep);
    EXPECT_NEAR(body.Velocity().x, before, 1e-5f);
}

TEST_F(RigidbodyTest, CentreOfMassIsTheVolumeCentreOfTheCollidersUnlessSet) {
    auto root = Object("Root", {10, 0, 0});
    auto& body = root->AddComponent<Rigidbody>(RigidbodyDesc{.useGravity = false});
    auto left = GameObject::Create("Left", root->GetTransform());
    left->GetTransform().SetLocalPosition({-1, 0, 0});
    left->AddComponent<engine::BoxCollider>();
    auto right = GameObject::Create("Right", root->GetTransform());
    right->GetTransform().SetLocalPosition({2, 0, 0});
    right->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {2, 2, 2}});  // 8 × the volume
    // The centre is read only after a step, once both child colliders belong to the body. The root
    // has no collider of its own, so the children alone decide the result.
    world.Step(kStep);

    // Each box counts by its volume: (-1 × 1 + 2 × 8) / 9 = 15 / 9, about 1.667 in the body's
    // local space and about 11.667 in the world, as the root stands at x = 10.
    const float expected = (-1 * 1.0f + 2 * 8.0f) / 9.0f;
    EXPECT_NEAR(body.CenterOfMass().x, expected, 1e-5f);
    EXPECT_NEAR(body.WorldCenterOfMass().x, 10 + expected, 1e-5f);

    body.SetCenterOfMass({0, 0, 0});
    world.Step(kStep);
    EXPECT_EQ(body.CenterOfMass(), glm::vec3(0.0f));
    EXPECT_NEAR(body.WorldCenterOfMass().x, 10, 1e-5f);
    EXPECT_NEAR(root->GetTransform().WorldPosition().x, 10, 1e-5f)
        << "moving the centre does not move the body";
}

TEST_F(RigidbodyTest, KinematicBodyMovesOnlyByCodeAndCarriesItsVelocity) {
    auto platform = Object("Platform", {0, 0, 0});
    auto& body = platform->AddComponent<Rigidbody>(RigidbodyDesc{.isKinematic = true});
    platform->AddComponent<engine::BoxCollider>();
    world.Step(kStep);
    body.AddForce({100, 0, 0});
    world.Step(kStep);
    EXPECT_EQ(platform->GetTransform().WorldPosition(), glm::vec3(0.0f)) << "no gravity, no forces";

    body.MovePosition({0.1f, 0, 0});
    EXPECT_EQ(platform->GetTransform().WorldPosition(), glm::vec3(0.0f)) << "the move happens in the step";
    world.Step(kStep);
    EXPECT_NEAR(platform->GetTransform().WorldPosition().x, 0.1f, 1e-6f);
    // A kinematic body's velocity is derived from its move, distance over step. This is what lets
    // it push other bodies rather than merely appear inside them.
    EXPECT_NEAR(body.Velocity().x, 0.1f / kStep, 1e-3f);

    // A jump of 2.9 units would count as a huge speed if it were treated like MovePosition.
    // Writing the Transform must leave the velocity at zero instead.
    platform->GetTransform().SetWorldPosition({3, 0, 0});
    world.Step(kStep);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-6f) << "setting the Transform is a teleport";
}

TEST_F(RigidbodyTest, KinematicMovePushesADynamicBody) {
    auto pusher = Object("Pusher", {-1.5f, 0, 0});
    auto& body = pusher->AddComponent<Rigidbody>(RigidbodyDesc{.isKinematic = true});
    pusher->AddComponent<engine::BoxCollider>();
    auto ball = Ball("Ball", {0, 0, 0}, RigidbodyDesc{.useGravity = false});
    for (int i = 1; i <= 40; ++i) {
        // Each target is worked out from the start, 0.05 further than the last, so the pusher ends
        // at -1.5 + 40 × 0.05 = 0.5. Its unit box then reaches x = 1, and the ball must have been
        // driven ahead of it.
        body.MovePosition({-1.5f + i * 0.05f, 0, 0});
        world.Step(kStep);
    }
    EXPECT_GT(ball->GetTransform().WorldPosition().x, 0.9f) << "the ball was pushed along";
    EXPECT_GT(ball->GetComponent<Rigidbody>()->Velocity().x, 0.5f);
}

TEST_F(RigidbodyTest, TransformSetByCodeTeleportsADynamicBodyKeepingItsVelocity) {
    Rigidbody& body = FreeBall();
    body.SetVelocity({1, 0, 0});
    world.Step(kStep);
    free->GetTransform().SetWorldPosition({0, 7, 0});
    world.Step(kStep);
    EXPECT_NEAR(free->GetTransform().WorldPosition().y, 7.0f, 1e-6f);
    // The teleport also set x back to 0, so only the second step's travel remains: 1 × kStep, not
    // 2 × kStep. The velocity itself survives the jump.
    EXPECT_NEAR(free->GetTransform().WorldPosition().x, kStep, 1e-6f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, SleepingBodyStaysUntilWokenOrPushed) {
    auto ball = Ball("Ball", {0, 5, 0});
    auto& body = *ball->GetComponent<Rigidbody>();
    world.Step(kStep);
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    // The step before let gravity build up some speed, so this shows that Sleep clears the
    // velocity and does not merely pause the body.
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    const float y = ball->GetTransform().WorldPosition().y;
    for (int i = 0; i < 5; ++i) world.Step(kStep);
    EXPECT_EQ(ball->GetTransform().WorldPosition().y, y);

    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    world.Step(kStep);
    EXPECT_LT(ball->GetTransform().WorldPosition().y, y);

    body.Sleep();
    body.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    world.Step(kStep);
    EXPECT_FALSE(body.IsSleeping()) << "a force wakes the body";
}

TEST_F(RigidbodyTest, BallAtRestFallsAsleep) {
    Ground();
    auto ball = Ball("Ball", {0, 0.5f, 0});
    // The ball starts at its resting height and needs time without motion before it sleeps, hence
    // the long run.
    Frames(200);
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(RigidbodyTest, DisabledBodyLeavesTheWorldAndItsCollidersTurnStatic) {
    Ground();
    auto shelf = Ball("Shelf", {0, 3, 0});
    auto& shelfBody = *shelf->GetComponent<Rigidbody>();
    shelfBody.SetEnabled(false);
    EXPECT_FALSE(shelfBody.IsInWorld());
    auto ball = Ball("Ball", {0, 4.5f, 0});
    auto& contacts = ball->AddComponent<ContactLog>();
    Frames(50);

    // Compared exactly, not within a tolerance: a static collider must not shift at all when the
    // falling ball lands on it.
    EXPECT_EQ(shelf->GetTransform().WorldPosition().y, 3.0f) << "its sphere is static now";
    EXPECT_EQ(contacts.Changes().front(), "CollisionEnter Shelf");

    shelfBody.SetEnabled(true);
    Frames(100);
    EXPECT_LT(shelf->GetTransform().WorldPosition().y, 1.0f) << "back in the world, it falls";
}

TEST_F(RigidbodyTest, KinematicFlagCanBeSwitchedInFlight) {
    auto ball = Ball("Ball", {0, 10, 0});
    auto& body = *ball->GetComponent<Rigidbody>();
    Frames(10);
    body.SetKinematic(true);
    // One frame passes before the height is recorded, so the comparison starts from a pose the
    // body already holds as kinematic.
    Frames(1);
    const float y = ball->GetTransform().WorldPosition().y;
    Frames(10);
    EXPECT_EQ(ball->GetTransform().WorldPosition().y, y) << "held by code";
    body.SetKinematic(false);
    Frames(10);
    EXPECT_LT(ball->GetTransform().WorldPosition().y, y) << "falls again";
}

TEST_F(RigidbodyTest, CollidersFollowTheHierarchyIntoAndOutOfBodies) {
    Ground();
    auto crate = Object("Crate", {0, 3, 0});
    crate->AddComponent<engine::BoxCollider>();
    // The crate's top is at 3 + 0.5 = 3.5 and the lid is half a unit thick, so its centre at 3.75
    // makes it lie flat on the crate.
    auto lid = Object("Lid", {0, 3.75f, 0});
    lid->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {1, 0.5f, 1}});
    Frames(5);
    EXPECT_EQ(crate->GetTransform().WorldPosition().y, 3.0f) << "static while no body holds it";

    crate->AddComponent<Rigidbody>();
    // The lid has to keep its world position when it gets a parent. It then stays 0.75 above the
    // crate's centre, and once the crate rests at 0.5 the lid is at 1.25.
    lid->GetTransform().SetParent(&crate->GetTransform());
    Frames(100);
    EXPECT_NEAR(crate->GetTransform().WorldPosition().y, 0.5f, 0.02f) << "the body took its collider along";
    EXPECT_NEAR(lid->GetTransform().WorldPosition().y, 1.25f, 0.02f) << "the lid is part of the body now";

    lid->GetTransform().SetParent(nullptr);
    lid->GetTransform().SetWorldPosition({5, 2, 0});
    Frames(20);
    EXPECT_EQ(lid->GetTransform().WorldPosition().y, 2.0f) << "out of the body, static again";
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Lid");
    // A hit on a collider that belongs to no body reports a null rigidbody, which shows that the
    // lid has really left the crate's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RigidbodyTest, InvalidValuesAreRejected) {
    auto object = Object("Object", {0, 0, 0});
    EXPECT_THROW(object->AddComponent<Rigidbody>(RigidbodyDesc{.mass = 0}), std::invalid_argument);
    EXPECT_THROW(object->AddComponent<Rigidbody>(RigidbodyDesc{.drag = -1}), std::invalid_argument);
    // This must succeed: the two rejected attempts above may not leave a half-made Rigidbody on
    // the object, or it would count as the second one.
    auto& body = object->AddComponent<Rigidbody>();
    EXPECT_THROW(body.SetMass(-2), std::invalid_argument);
    // NaN fails every ordered comparison, so a test for values below zero alone would let it
    // through.
    EXPECT_THROW(body.SetAngularDrag(NAN), std::invalid_argument);
    EXPECT_THROW(object->AddComponent<engine::SphereCollider>(engine::SphereColliderDesc{.radius = 0}),
                 std::invalid_argument);
    EXPECT_THROW(object->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {1, -1, 1}}),
                 std::invalid_argument);
    EXPECT_THROW(object->AddComponent<engine::CapsuleCollider>(engine::CapsuleColliderDesc{.height = 0}),
                 std::invalid_argument);

    // Unlike a bad value, a duplicate does not throw. It is reported in the log, and the body
    // count stays at one.
    object->AddComponent<Rigidbody>();
    EXPECT_TRUE(log->Contains("already has a Rigidbody")) << "a second body on one object is refused loudly";
    EXPECT_EQ(world.BodyCount(), 1u);
}

}  // namespace
