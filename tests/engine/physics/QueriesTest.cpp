/*
 * Tests the static Physics queries: raycasts, RaycastAll and sphere casts, with their layer masks,
 * trigger settings and hit data. Most scenes put boxes along +z and cast from the origin, so an
 * expected distance is simply the position of a near face. Apart from the last test, no test steps
 * the simulation, so the queries themselves must pick up objects that were just created, moved or
 * changed. The fixture adds two helpers: one places such a box, the other reduces a query to the
 * name of what it hit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using engine::AllLayers;
using engine::GameObject;
using engine::LayerMask;
using engine::LayerMaskOf;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Rigidbody;
using physics_tests::kStep;

namespace {

class QueriesTest : public physics_tests::PhysicsFixture {
protected:
    // Holds the parents created inside a case's lambda, so they are still owned after the lambda
    // returns.
    std::vector<std::shared_ptr<GameObject>> parents;
    /// A unit box on `layer` whose near face is `distance` along +z from the origin.
    std::shared_ptr<GameObject> Target(const std::string& name, float distance, int layer,
                                       bool trigger = false) {
        // A unit box reaches 0.5 to either side of its centre, so a near face at 3 needs the
        // centre at 3.5.
        auto target = Object(name, {0, 0, distance + 0.5f});
        target->SetLayer(layer);
        target->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.isTrigger = trigger});
        return target;
    }
    // Returns a name, or "miss" when nothing was hit, so a single string comparison covers both
    // outcomes. No target may therefore be called "miss".
    std::string FirstHit(LayerMask mask,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, mask, triggers)) return "miss";
        return hit.collider->GetGameObject().Name();
    }
};

// One row of the mask table: the suffix of the generated test name, the mask to query with and the
// result expected from FirstHit.
struct MaskCase {
    const char* name;
    LayerMask mask;
    const char* hit;
};

class RaycastMask : public QueriesTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMask, HitsTheNearestColliderOnAMaskedLayer) {
    Target("Near", 2, 3);
    Target("Far", 4, 5);
    EXPECT_EQ(FirstHit(GetParam().mask), GetParam().hit);
}

// Near is on layer 3 and Far on layer 5. "FarLayer" shows that a box outside the mask does not
// block the ray, and "Neither" includes layer 4, right between the two, to catch a mask that is
// off by one. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastMask,
                         ::testing::Values(MaskCase{"All", AllLayers, "Near"},
                                           MaskCase{"NearLayer", LayerMaskOf({3}), "Near"},
                                           MaskCase{"FarLayer", LayerMaskOf({5}), "Far"},
                                           MaskCase{"Both", LayerMaskOf({3, 5}), "Near"},
                                           MaskCase{"Neither", LayerMaskOf({0, 4, 31}), "miss"},
                                           MaskCase{"Empty", 0, "miss"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, HitReportsPointNormalDistanceColliderAndBody) {
    auto wall = Target("Wall", 3, 0);
    auto ball = Ball("Ball", {4, 0, 0}, engine::RigidbodyDesc{.useGravity = false});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit)) << "the direction need not be a unit vector";
    // The distance is in world units and not in multiples of the direction, which has length 2
    // here and would otherwise give 1.5.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, wall->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The same hit object is reused, so its null rigidbody from the wall must be overwritten by
    // the ball's. The ball's surface is at 4 - 0.5 = 3.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
}

TEST_F(QueriesTest, MaxDistanceZeroDirectionAndStartingInsideMiss) {
    Target("Wall", 3, 0);
    // The limits 2.9 and 3.1 bracket the near face at 3. Unusable input, such as a zero direction
    // or a negative distance, counts as a miss and does not throw.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.9f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.1f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1})) << "behind the origin";
    EXPECT_FALSE(Physics::Raycast({0, 0, 3.5f}, {0, 0, 1})) << "from inside the box";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
}

TEST_F(QueriesTest, TriggersAreHitUnlessTheQueryOrTheWorldSaysOtherwise) {
    Target("Zone", 1, 0, true);
    Target("Wall", 3, 0);
    // The default UseGlobal follows the world-wide setting, which starts out as hitting triggers.
    // Ignore and Collide override it in either direction, as the calls below show for both of its
    // values.
    EXPECT_EQ(FirstHit(AllLayers), "Zone");
    EXPECT_EQ(FirstHit(AllLayers, QueryTriggerInteraction::Ignore), "Wall");
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::QueriesHitTriggers());
    EXPECT_EQ(FirstHit(AllLayers), "Wall");
    EXPECT_EQ(FirstHit(AllLayers, QueryTriggerInteraction::Collide), "Zone");
}

TEST_F(QueriesTest, RaycastAllListsEveryHitNearestFirst) {
    // The targets are created out of order, so a list in creation order would fail. B is a trigger
    // and must still be listed, while Hidden lies on the one layer that the mask removes.
    Target("C", 6, 0);
    Target("A", 2, 0);
    Target("B", 4, 1, true);
    Target("Hidden", 8, 7);
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, ~LayerMaskOf({7}));
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[1].distance, 4.0f, 1e-3f);
    // The range of 1.5 ends before the nearest face at 2; the result is then an empty list.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 1.5f).empty());
}

TEST_F(QueriesTest, StaticCollidersMovedByCodeAreHitWhereTheyAre) {
    auto wall = Target("Wall", 3, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);

    wall->GetTransform().SetWorldPosition({0, 0, 10.5f});  // no step in between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

    // Half the depth is now 2.5, so the near face is at 10.5 - 2.5 = 8.
    wall->GetTransform().SetLocalScale({1, 1, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f) << "scaled to 5 deep around its centre";

    // The offset is scaled along with the box: -0.2 × 5 = -1, which puts the face at 10.5 - 1 -
    // 2.5 = 7.
    wall->GetComponent<engine::BoxCollider>()->SetCenter({0, 0, -0.2f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f) << "the centre is in local, scaled space";

    wall->GetTransform().SetWorldPosition({3, 0, 10.5f});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0})) << "nothing is left at the old place";

    auto parent = Object("Parent", {0, 0, 0});
    // The parent is still at the origin, so attaching the wall does not move it. Only the parent's
    // move by -3 then brings the wall from x = 3 back onto the ray.
    wall->GetTransform().SetParent(&parent->GetTransform());
    parent->GetTransform().SetWorldPosition({-3, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "moving a parent moves the collider";
}

// Queries between steps skip syncing when nothing moved, so every other kind of change must be seen too.
TEST_F(QueriesTest, EveryChangeBetweenTwoQueriesIsSeenWithoutAStep) {
    // One kind of change: a label for failure messages and the action that performs it. Each
    // action gets the wall and a spare object, and uses what it needs.
    struct Case {
        const char* change;
        std::function<void(GameObject& wall, GameObject& other)> apply;
    };
    const Case cases[] = {
        {"becomes a trigger",
         [](GameObject& wall, GameObject&) { wall.GetComponent<engine::BoxCollider>()->SetTrigger(true); }},
        {"moves to a masked layer", [](GameObject& wall, GameObject&) { wall.SetLayer(5); }},
        {"is deactivated", [](GameObject& wall, GameObject&) { wall.SetActive(false); }},
        {"loses its collider",
         [](GameObject& wall, GameObject&) { wall.GetComponent<engine::BoxCollider>()->SetEnabled(false); }},
        {"has its centre moved off the ray",
         [](GameObject& wall, GameObject&) {
             // The box now covers x from 2.5 to 3.5, while the object itself stays on the ray.
             wall.GetComponent<engine::BoxCollider>()->SetCenter({3, 0, 0});
         }},
        {"is joined by a nearer one",
         [](GameObject&, GameObject& other) { other.AddComponent<engine::BoxCollider>(); }},
        {"gets a parent that moves it",
         [this](GameObject& wall, GameObject&) {
             auto parent = Object("Parent", {0, 0, 0});
             // With false the wall keeps its local pose. The parent's later move by 4 then lifts
             // it to y from 3.5 to 4.5, clear of the ray.
             wall.GetTransform().SetParent(&parent->GetTransform(), false);
             parent->GetTransform().SetWorldPosition({0, 4, 0});
             parents.push_back(parent);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        auto wall = Target("Wall", 3, 0);
        auto back = Target("Back", 6, 0);
        // Lies on the ray but has no collider yet, so it goes unnoticed until a case adds one. Its
        // near face is then at 1, in front of the wall's at 3.
        auto other = Object("Other", {0, 0, 1.5f});
        // Leaving out layer 5 here and ignoring triggers in the queries is what turns the layer
        // and trigger cases into the wall's disappearance.
        const LayerMask mask = ~LayerMaskOf({5});
        // This first query is essential: it brings the world up to date before the change, so the
        // second one succeeds only if the change itself is noticed.
        ASSERT_EQ(FirstHit(mask, QueryTriggerInteraction::Ignore), "Wall");
        c.apply(*wall, *other);
        // Every case but one takes the wall out of the query and uncovers Back; the added collider
        // is hit before either of them.
        const std::string expected = std::string(c.change) == "is joined by a nearer one" ? "Other" : "Back";
        EXPECT_EQ(FirstHit(mask, QueryTriggerInteraction::Ignore), expected);
        // Each round needs an empty ray. No frame runs between rounds, so the objects are
        // destroyed at once; a leftover box would be hit in the next case.
        for (auto& object : {wall, back, other}) GameObject::DestroyImmediate(*object);
    }
}

TEST_F(QueriesTest, ChildCollidersOfABodyKeepTheirOwnLayers) {
    auto root = Object("Root", {0, 0, 5});
    root->AddComponent<Rigidbody>(engine::RigidbodyDesc{.useGravity = false});
    auto front = GameObject::Create("Front", root->GetTransform());
    front->GetTransform().SetLocalPosition({0, 0, -1});
    front->SetLayer(2);
    front->AddComponent<engine::BoxCollider>();
    auto back = GameObject::Create("Back", root->GetTransform());
    back->GetTransform().SetLocalPosition({0, 0, 1});
    back->SetLayer(6);
    back->AddComponent<engine::BoxCollider>();

    EXPECT_EQ(FirstHit(AllLayers), "Front");
    // Front and Back belong to the same body, yet the ray has to pass through Front. Layers are
    // thus filtered by collider, not by body.
    EXPECT_EQ(FirstHit(LayerMaskOf({6})), "Back");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMaskOf({6})));
    // Back's centre is at 5 + 1 = 6, so its near face is at 5.5. The hit still reports the root's
    // body, although the collider sits on a child.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
}

TEST_F(QueriesTest, EveryShapeIsHitOnItsSurface) {
    // Each shape has an axis to itself, so each of the three rays can meet only one. The capsule's
    // height includes its round ends: the near tip is at 5 - 3 / 2 = 3.5.
    auto capsule = Object("Capsule", {0, 0, 5});
    capsule->AddComponent<engine::CapsuleCollider>(
        engine::CapsuleColliderDesc{.radius = 0.5f, .height = 3, .axis = engine::CapsuleAxis::Z});
    auto hull = Object("Hull", {5, 0, 0});
    hull->AddComponent<engine::MeshCollider>(engine::MeshColliderDesc{.points = {{-1, -1, -1},
                                                                                 {1, -1, -1},
                                                                                 {-1, 1, -1},
                                                                                 {1, 1, -1},
                                                                                 {-1, -1, 1},
                                                                                 {1, -1, 1},
                                                                                 {-1, 1, 1},
                                                                                 {1, 1, 1}}});
    auto ball = Object("Sphere", {0, 5, 0});
    ball->GetTransform().SetLocalScale({1, 3, 1});
    ball->AddComponent<engine::SphereCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "a 3 m capsule along z centred at 5";
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f) << "the hull's face at x = 4 (thin margin)";
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "a sphere takes its largest scale: radius 1.5";
}

TEST_F(QueriesTest, SphereCastReportsHowFarTheSphereTravelled) {
    Target("Wall", 5, 0);
    // Moved to x = 1.2, the box has its side at x = 0.7. A sphere of radius 0.5 passes it, while
    // one of radius 0.8 touches it before reaching the wall.
    Target("Side", 2, 3)->GetTransform().SetWorldPosition({1.2f, 0, 2.5f});  // grazed by a fat sphere only
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
    // The distance is the path of the sphere's centre, which stops one radius short of the wall at
    // 5 - 0.5 = 4.5, while the hit point lies on the wall itself.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    EXPECT_NEAR(hit.point.z, 5.0f, 1e-2f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-2f);

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Side");
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit, Physics::Infinity, ~LayerMaskOf({3})));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
    // The sphere needs 4.5 to reach the wall, so a limit of 4 is a miss. A radius of zero, by
    // contrast, is an error and throws.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 4.0f));
    EXPECT_THROW(Physics::SphereCast({0, 0, 0}, 0, {0, 0, 1}, hit), std::invalid_argument);
}

TEST_F(QueriesTest, BodiesAreHitWhereTheSimulationPutThem) {
    Ground();
    auto ball = Ball("Ball", {0, 3, 0});
    // 100 frames are 2 s. The fall of 2.5 m takes about 0.7 s, which leaves the rest for settling.
    // At rest the centre is at 0.5, and the top at 1.
    Frames(100);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ball");
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f) << "the top of the resting ball";
}

}  // namespace
