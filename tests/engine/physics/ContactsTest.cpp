/*
 * Steps a physics world and checks which trigger and collision callbacks reach which components,
 * in what order and with what data. The tests place or push objects, run the simulation with
 * Frames, and read the ContactLog components, which record each callback as text such as
 * "TriggerEnter Ball"; Changes gives that list without the Stay entries. Contacts are worked out
 * during a step, so a move, a layer change or a disabled collider shows in the logs only after the
 * next frame. Later tests destroy objects, throw or disable components while contacts are being
 * reported or still exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using engine::GameObject;
using engine::Object;
using engine::Rigidbody;
using engine::RigidbodyDesc;
using physics_tests::ContactLog;
using physics_tests::kStep;
using Events = std::vector<std::string>;

namespace {

// Adds a ball that stays where it is put, so a test decides in which frame a contact begins and
// ends.
class ContactsTest : public physics_tests::PhysicsFixture {
protected:
    /// A weightless ball that only moves when the test moves it.
    std::shared_ptr<GameObject> Probe(const std::string& name, const glm::vec3& position) {
        return Ball(name, position, RigidbodyDesc{.useGravity = false});
    }
    // Places the object directly, without passing through the space between, and runs one frame so
    // that the step notices the new position.
    void MoveTo(GameObject& object, const glm::vec3& position) {
        object.GetTransform().SetWorldPosition(position);
        Frames(1);
    }
};

TEST_F(ContactsTest, TriggerEnteredTwiceRaisesEnterTwice) {
    auto zone = TriggerBox("Zone", {0, 0, 0}, glm::vec3(2.0f));
    auto& zoneLog = zone->AddComponent<ContactLog>();
    auto ball = Probe("Ball", {5, 0, 0});
    auto& ballLog = ball->AddComponent<ContactLog>();
    // One step with the ball outside, so that the first Enter comes from the move and not from the
    // starting position.
    Frames(1);

    MoveTo(*ball, {0, 0, 0});
    Frames(2);
    MoveTo(*ball, {5, 0, 0});
    MoveTo(*ball, {0.5f, 0, 0});
    Frames(1);

    EXPECT_EQ(zoneLog.Changes(), (Events{"TriggerEnter Ball", "TriggerExit Ball", "TriggerEnter Ball"}));
    EXPECT_EQ(ballLog.Changes(), (Events{"TriggerEnter Zone", "TriggerExit Zone", "TriggerEnter Zone"}));
    // The two frames after the first entry give two Stays and the one after the second entry gives
    // one, 3 in all; the frames that raise Enter or Exit add none.
    EXPECT_EQ(zoneLog.Count("TriggerStay Ball"), 3) << "Stay on every later step while inside";
    EXPECT_EQ(ballLog.events[1], "TriggerStay Zone") << "Enter comes first, Stay from the next step";
}

TEST_F(ContactsTest, FlyingBodyTriggersOnTheWayThroughAndBack) {
    auto zone = TriggerBox("Zone", {0, 0, 0}, glm::vec3(1.0f));
    auto& zoneLog = zone->AddComponent<ContactLog>();
    auto ball = Probe("Ball", {-3, 0, 0});
    auto& body = *ball->GetComponent<Rigidbody>();
    body.SetVelocity({6, 0, 0});
    // Long enough to carry the ball from x = -3 out of the far side of the zone; the second run
    // brings it back through, hence two Enters and two Exits.
    Frames(60);
    body.SetVelocity({-6, 0, 0});
    Frames(60);
    EXPECT_EQ(zoneLog.Count("TriggerEnter Ball"), 2);
    EXPECT_EQ(zoneLog.Count("TriggerExit Ball"), 2);
    EXPECT_EQ(ball->GetTransform().WorldPosition().y, 0.0f) << "a trigger does not deflect";
}

TEST_F(ContactsTest, CollisionCarriesTheOtherPartyContactsAndVelocity) {
    auto ground = Ground();
    auto& groundLog = ground->AddComponent<ContactLog>();
    auto ball = Ball("Ball", {0, 2, 0});
    auto& ballLog = ball->AddComponent<ContactLog>();
    // Stops at the first recorded collision, or fails after 100 frames, so front() below has an
    // element to return.
    ASSERT_TRUE(runner.RunUntil([&] { return !ballLog.collisions.empty(); }, 100));

    const engine::Collision& hit = ballLog.collisions.front();
    EXPECT_EQ(hit.collider, ground->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.gameObject, ground.get());
    EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(hit.thisCollider, ball->GetComponent<engine::SphereCollider>());
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.contacts[0].point.x, 0.0f, 1e-3f);
    // The centre falls from 2 to about 0.5 before the ball touches, and 1.5 m of fall at 9.81 m/s²
    // gives about 5.4 m/s, well over the 4 asked for.
    EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "the ground's velocity minus the falling ball's";
    EXPECT_GT(hit.impulse.y, 0.0f) << "the ground pushed the ball up";

    // The ground's record describes the same hit from its own side: normal and relative velocity
    // change sign, and the other party now has a rigidbody.
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const engine::Collision& seen = groundLog.collisions.front();
    EXPECT_EQ(seen.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(seen.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seen.relativeVelocity.y, -4.0f);

    Frames(5);
    EXPECT_GT(ballLog.Count("CollisionStay Ground"), 0);
    // Lifting the ball away ends the contact, and the next step reports the Exit to both sides.
    ball->GetTransform().SetWorldPosition({0, 5, 0});
    Frames(1);
    EXPECT_EQ(ballLog.Changes().back(), "CollisionExit Ground");
    EXPECT_EQ(groundLog.Changes().back(), "CollisionExit Ball");
}

TEST_F(ContactsTest, ChildCollidersReportToTheirOwnAndTheRigidBodysComponents) {
    Ground();
    auto zone = TriggerBox("Zone", {0, 1.5f, 0}, {2, 0.5f, 2});
    auto& zoneLog = zone->AddComponent<ContactLog>();
    // The body sits on the root while the collider sits on the child. Contacts of the child's
    // sphere are told to the components of both objects, but the zone and the Collision data name
    // the child.
    auto root = Object("Root", {0, 3, 0});
    root->AddComponent<Rigidbody>();
    auto& rootLog = root->AddComponent<ContactLog>();
    auto child = GameObject::Create("Child", root->GetTransform());
    child->GetTransform().SetLocalPosition({0, -0.5f, 0});
    child->AddComponent<engine::SphereCollider>(engine::SphereColliderDesc{.radius = 0.25f});
    auto& childLog = child->AddComponent<ContactLog>();
    auto sibling = GameObject::Create("Sibling", root->GetTransform());  // no collider: not told
    auto& siblingLog = sibling->AddComponent<ContactLog>();

    Frames(100);
    EXPECT_EQ(rootLog.Changes(), (Events{"TriggerEnter Zone", "TriggerExit Zone", "CollisionEnter Ground"}));
    EXPECT_EQ(childLog.Changes(), rootLog.Changes());
    EXPECT_TRUE(siblingLog.events.empty());
    EXPECT_EQ(zoneLog.Changes(), (Events{"TriggerEnter Child", "TriggerExit Child"}))
        << "the other party is the collider";
    ASSERT_FALSE(rootLog.collisions.empty());
    EXPECT_EQ(rootLog.collisions[0].thisCollider, child->GetComponent<engine::SphereCollider>());
    // The sphere's centre rests at its radius, 0.25, and the root is 0.5 above the child, which
    // makes 0.75.
    EXPECT_NEAR(root->GetTransform().WorldPosition().y, 0.75f, 0.02f)
        << "the child's sphere rests on the ground";
}

TEST_F(ContactsTest, OnlyActiveAndEnabledComponentsAreTold) {
    auto zone = TriggerBox("Zone", {0, 0, 0});
    auto& enabled = zone->AddComponent<ContactLog>();
    auto& disabled = zone->AddComponent<ContactLog>();
    disabled.SetEnabled(false);
    // The returned handle is dropped and the ball still enters the zone, so an object does not
    // depend on the caller holding it.
    Probe("Ball", {0, 0, 0});
    Frames(2);
    EXPECT_EQ(enabled.Changes(), (Events{"TriggerEnter Ball"}));
    EXPECT_TRUE(disabled.events.empty());
}

// One way of destroying an object from within a callback.
struct DestroyCase {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool immediate;
};

// Runs the same test body once with Destroy and once with DestroyImmediate, since the outcome for
// the other callbacks has to be the same.
class DestroyInCallback : public ContactsTest, public ::testing::WithParamInterface<DestroyCase> {};

// Depends on the order of reports: First's contact comes before Second's, and the zone is told
// before the ball. That is why the ball's own log stays empty even for the contact that destroyed
// it.
TEST_P(DestroyInCallback, LaterCallbacksForTheObjectAreSkippedAndTheOthersGoOn) {
    // Two zones overlap the ball; the first one told destroys it.
    auto first = TriggerBox("First", {0, 0, 0});
    auto second = TriggerBox("Second", {0, 0.2f, 0});
    auto& firstLog = first->AddComponent<ContactLog>();
    auto& secondLog = second->AddComponent<ContactLog>();
    auto ball = Probe("Ball", {5, 0, 0});
    // Shares ownership of the log component, so its events can still be read after the ball is
    // destroyed.
    auto ballLogKept = engine::SharedFrom(ball->AddComponent<ContactLog>());
    auto& ballLog = *ballLogKept;
    // Observes the ball without keeping it alive.
    std::weak_ptr<GameObject> watch = ball;
    const bool immediate = GetParam().immediate;
    firstLog.onTriggerEnter = [&, immediate](engine::Collider& other) {
        if (immediate) {
            Object::DestroyImmediate(other.GetGameObject());
        } else {
            Object::Destroy(other.GetGameObject());
        }
    };
    Frames(1);
    ball->GetTransform().SetWorldPosition({0, 0, 0});
    // Gives up the test's own handle before the step, so that it does not prolong the ball's life.
    ball.reset();
    Frames(1);

    EXPECT_EQ(firstLog.Changes(), (Events{"TriggerEnter Ball"}));
    EXPECT_TRUE(secondLog.events.empty()) << "the doomed ball's later contacts are skipped";
    EXPECT_TRUE(ballLog.events.empty()) << "the doomed ball hears nothing more";
    // Holds whether the object is already freed or still referenced somewhere but marked as
    // destroyed.
    ASSERT_TRUE(watch.expired() || watch.lock()->IsDestroyed());

    Frames(2);
    // First was told of the Enter, so it also gets the matching Exit although the ball is gone by
    // then.
    EXPECT_EQ(firstLog.Changes(), (Events{"TriggerEnter Ball", "TriggerExit Ball"})) << "its contact ended";
    EXPECT_TRUE(secondLog.events.empty()) << "a contact never announced is not ended either";
    // The two zones remain; the ball's collider has left the world.
    EXPECT_EQ(world.ColliderCount(), 2u);
    EXPECT_FALSE(log->Contains("Exception")) << "nothing was thrown";
}

INSTANTIATE_TEST_SUITE_P(Both, DestroyInCallback,
                         ::testing::Values(DestroyCase{"Destroy", false},
                                           DestroyCase{"DestroyImmediate", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, DestroyingTheReceiverInItsCallbackStopsItsOtherComponents) {
    auto zone = TriggerBox("Zone", {0, 0, 0});
    // Kept here: destroying the object lets go of its components.
    auto first = engine::SharedFrom(zone->AddComponent<ContactLog>());
    auto second = engine::SharedFrom(zone->AddComponent<ContactLog>());
    // Destroys the object whose components are being told at that moment. The second log on it
    // must then be passed over, and so must the ball's side of the contact.
    first->onTriggerEnter = [&](engine::Collider&) { Object::DestroyImmediate(*zone); };
    auto ball = Probe("Ball", {0, 0, 0});
    // The ball has its log before the first frame runs, so its empty list means it was skipped and
    // not that it was added too late.
    auto& ballLog = ball->AddComponent<ContactLog>();
    Frames(3);
    EXPECT_EQ(first->Changes(), (Events{"TriggerEnter Ball"}));
    EXPECT_TRUE(second->events.empty());
    EXPECT_TRUE(ballLog.events.empty()) << "its other side concerned a destroyed object";
}

TEST_F(ContactsTest, ColliderLeavingTheWorldEndsItsContactsAtTheNextStep) {
    auto zone = TriggerBox("Zone", {0, 0, 0});
    auto& zoneLog = zone->AddComponent<ContactLog>();
    auto ball = Probe("Ball", {0, 0, 0});
    auto& ballLog = ball->AddComponent<ContactLog>();
    auto& sphere = *ball->GetComponent<engine::SphereCollider>();
    // The first frame raises Enter and the second the single Stay that is counted further down.
    Frames(2);

    // Switches off the collider alone. The object stays active, so its ContactLog still receives
    // the Exit.
    sphere.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(zoneLog.Changes(), (Events{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_EQ(ballLog.Changes(), (Events{"TriggerEnter Zone", "TriggerExit Zone"}))
        << "the ball's other components are still active and hear it too";
    Frames(2);
    EXPECT_EQ(zoneLog.Count("TriggerStay Ball"), 1) << "no contact while disabled";

    sphere.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(zoneLog.Changes().back(), "TriggerEnter Ball") << "back in, it enters again";

    // Here the whole object goes inactive: the zone gets its Exit, but the ball's log keeps the
    // Enter as its last entry.
    ball->SetActive(false);
    Frames(1);
    EXPECT_EQ(zoneLog.Changes().back(), "TriggerExit Ball");
    EXPECT_EQ(ballLog.Changes().back(), "TriggerEnter Zone") << "an inactive object hears nothing";
}

TEST_F(ContactsTest, ThrowingCallbackIsLoggedAndTheOthersStillHear) {
    auto zone = TriggerBox("Zone", {0, 0, 0});
    auto& thrower = zone->AddComponent<ContactLog>();
    auto& after = zone->AddComponent<ContactLog>();
    // The exception must end just this one callback: its message goes to the log, and both the
    // next component on the zone and the ball are still told.
    thrower.onTriggerEnter = [](engine::Collider&) { throw std::runtime_error("callback failed"); };
    auto ball = Probe("Ball", {0, 0, 0});
    auto& ballLog = ball->AddComponent<ContactLog>();
    Frames(1);
    EXPECT_TRUE(log->Contains("callback failed"));
    EXPECT_EQ(after.Changes(), (Events{"TriggerEnter Ball"}));
    EXPECT_EQ(ballLog.Changes(), (Events{"TriggerEnter Zone"}));
}

TEST_F(ContactsTest, WhoReportsToWhomDependsOnWhatMoves) {
    // A kinematic body passing through a static trigger and a static box.
    auto zone = TriggerBox("Zone", {0, 0, 0});
    auto& zoneLog = zone->AddComponent<ContactLog>();
    auto wall = Object("Wall", {0, 0, 3});
    wall->AddComponent<engine::BoxCollider>();
    auto& wallLog = wall->AddComponent<ContactLog>();
    auto mover = Object("Mover", {0, 0, -3});
    auto& body = mover->AddComponent<Rigidbody>(RigidbodyDesc{.isKinematic = true});
    mover->AddComponent<engine::BoxCollider>();
    // Moves z from -2.9 in the first frame to 3.0 in the last, in steps of 0.1: through the zone
    // at 0 and right into the wall at 3.
    for (int i = 1; i <= 60; ++i) {
        body.MovePosition({0, 0, -3 + i * 0.1f});
        Frames(1);
    }
    EXPECT_EQ(zoneLog.Changes(), (Events{"TriggerEnter Mover", "TriggerExit Mover"}))
        << "triggers see kinematic bodies";
    EXPECT_TRUE(wallLog.events.empty()) << "a kinematic body does not collide with static colliders";
    EXPECT_NEAR(mover->GetTransform().WorldPosition().z, 3.0f, 1e-5f) << "and passes through them";

    // Two static colliders never report each other.
    auto staticZone = TriggerBox("StaticZone", {0, 0, 3});
    // The mover now rests at z = 3 inside both the wall and this new zone. Its Enter is the one
    // entry expected; the wall has no body, so that overlap is not reported.
    auto& staticLog = staticZone->AddComponent<ContactLog>();
    Frames(2);
    EXPECT_EQ(staticLog.Changes(), (Events{"TriggerEnter Mover"}));
    EXPECT_TRUE(wallLog.events.empty()) << "not even with an overlapping static trigger";
}

TEST_F(ContactsTest, IgnoredLayerPairsNeitherCollideNorTrigger) {
    auto ground = Ground();
    ground->SetLayer(9);
    auto zone = TriggerBox("Zone", {0, 1, 0}, {3, 0.5f, 3});
    zone->SetLayer(10);
    auto& zoneLog = zone->AddComponent<ContactLog>();
    auto ball = Ball("Ball", {0, 2, 0});
    ball->SetLayer(8);
    // Ignoring a pair works both ways, as the query with the layers swapped shows, and leaves
    // other pairs such as 8 and 9 alone.
    engine::Physics::IgnoreLayerCollision(8, 10);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 9));
    // Bit n of the mask stands for layer n, so ignoring layer 10 clears just that bit for layer 8.
    EXPECT_EQ(world.CollisionMask(8), ~engine::LayerMaskOf({10}));
    Frames(100);
    EXPECT_TRUE(zoneLog.events.empty());
    // The centre comes to rest one radius, 0.5, above the ground's top at y = 0.
    EXPECT_NEAR(ball->GetTransform().WorldPosition().y, 0.5f, 0.02f) << "it lands on layer 9";

    engine::Physics::IgnoreLayerCollision(8, 9);
    Frames(30);
    EXPECT_LT(ball->GetTransform().WorldPosition().y, 0.0f)
        << "a resting contact ends when its layers are ignored";

    // Layers run from 0 to 31; a number outside that range throws, whichever side of the pair it
    // is on.
    EXPECT_THROW(engine::Physics::IgnoreLayerCollision(0, 32), std::out_of_range);
    EXPECT_THROW(engine::Physics::IgnoreLayerCollision(-1, 0), std::out_of_range);
}

TEST_F(ContactsTest, LayerChangedByCodeAppliesAtTheNextStep) {
    Ground();
    // Starts at its resting height, so ten frames are enough to have it in contact with the
    // ground.
    auto ball = Ball("Ball", {0, 0.5f, 0});
    Frames(10);
    // Does not affect the ball yet. It falls once SetLayer moves it to layer 4, which is what the
    // test is about.
    engine::Physics::IgnoreLayerCollision(0, 4);
    ball->SetLayer(4);
    Frames(30);
    EXPECT_LT(ball->GetTransform().WorldPosition().y, 0.0f);
}

TEST_F(ContactsTest, TurningASolidIntoATriggerLetsBodiesThrough) {
    auto ground = Ground();
    auto& groundLog = ground->AddComponent<ContactLog>();
    auto ball = Ball("Ball", {0, 0.5f, 0});
    Frames(10);
    // Changes the collider under a resting ball: the solid contact ends with a CollisionExit, and
    // the same overlap then begins anew as a trigger contact.
    ground->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    Frames(30);
    // With the centre below -0.5, the top of the 0.5 radius ball has passed under the surface too.
    EXPECT_LT(ball->GetTransform().WorldPosition().y, -0.5f);
    EXPECT_EQ(groundLog.Changes(),
              (Events{"CollisionEnter Ball", "CollisionExit Ball", "TriggerEnter Ball"}));
}

TEST_F(ContactsTest, BouncinessIsAveragedOverBothSurfaces) {
    // One ball over one tile, with the bounciness of each and the range in which the rebound
    // height must lie. Bounciness 1 and 0 average to 0.5, and 0.5² gives a peak near 0.25 m,
    // inside 0.12 to 0.4; taking the larger or the smaller value instead would give about 1 m or
    // 0.
    struct Lane {
        float ball;
        float ground;
        float minPeak;
        float maxPeak;
    };
    // Dropped from 1 m, a ball rises back to about restitution² metres.
    const Lane lanes[] = {{0, 0, 0, 0.02f}, {1, 0, 0.12f, 0.4f}, {0, 1, 0.12f, 0.4f}, {1, 1, 0.8f, 1.2f}};
    std::vector<std::shared_ptr<GameObject>> balls;
    for (int i = 0; i < 4; ++i) {
        // Tiles are 2 wide and 3 apart, so lanes do not touch. The top is at y = 0, and the ball's
        // bottom starts at 1.5 - 0.5 = 1 m.
        auto tile = Object("Tile", {i * 3.0f, -0.5f, 0});
        tile->AddComponent<engine::BoxCollider>(
            engine::BoxColliderDesc{.size = {2, 1, 2}, .material = {.bounciness = lanes[i].ground}});
        auto ball = Object("Ball", {i * 3.0f, 1.5f, 0});
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<engine::SphereCollider>(
            engine::SphereColliderDesc{.material = {.bounciness = lanes[i].ball}});
        balls.push_back(ball);
    }
    std::vector<float> peaks(4, 0.0f);
    std::vector<bool> bounced(4, false);
    for (int frame = 0; frame < 80; ++frame) {
        Frames(1);
        for (int i = 0; i < 4; ++i) {
            const float bottom = balls[i]->GetTransform().WorldPosition().y - 0.5f;
            // Counts as bounced once the ball is near the ground and no longer falling. The height
            // test keeps out the start of the drop, where the speed is also close to zero.
            if (balls[i]->GetComponent<Rigidbody>()->Velocity().y > -0.01f && bottom < 0.1f)
                bounced[i] = true;
            // Heights count only after the bounce; otherwise the 1 m starting height would be
            // every lane's peak.
            if (bounced[i]) peaks[i] = std::max(peaks[i], bottom);
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(bounced[i]) << "lane " << i;
        EXPECT_GE(peaks[i], lanes[i].minPeak) << "lane " << i;
        EXPECT_LE(peaks[i], lanes[i].maxPeak) << "lane " << i;
    }
}

}  // namespace
