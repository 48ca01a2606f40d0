// The guided arc, shattering props, self-removing effects and layer masks.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/Utils/NavMeshExtensions.h"
#include "framework/Utils/NavMeshSurface.h"
#include "game/Gameplay/CFXAutoDestruction.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/CollisionExtension.h"
#include "game/Gameplay/CurvedPathGenerator.h"
#include "game/Gameplay/Destructible.h"
#include "game/Gameplay/DragToDeliver.h"
#include "game/Gameplay/ItemsColorChanger.h"
#include "game/Gameplay/NavMeshWanderer.h"
#include "game/Gameplay/PickableView.h"
#include "game/Gameplay/Respawnable.h"
#include "game/Gameplay/SingleApplicable.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

using game::CurvedPathGenerator;

// Reference curve written out separately from the generator. With a = (0,0,0), c = (1,1,0), b =
// (2,0,0) and t = 0.5 it gives (1, 0.5, 0).
glm::vec3 Bezier(glm::vec3 a, glm::vec3 c, glm::vec3 b, float t) {
    const float u = 1.0f - t;
    return u * u * a + 2.0f * t * u * c + t * t * b;
}

TEST(CurvedPathGeneratorTest, SamplesTenPointsThenTheEndPointThenZeros) {
    const glm::vec3 from{0, 0, 0}, to{2, 0, 0};
    // The midpoint of the two ends is (1, 0, 0), and the height of 1 lifts it to (1, 1, 0).
    EXPECT_EQ(CurvedPathGenerator::ControlPoint(from, to, 1.0f), glm::vec3(1, 1, 0));
    const auto points = CurvedPathGenerator::GetQuadraticBezierPoints(from, to, 1.0f);
    // The result has a fixed length of 100, of which the first 11 entries carry the path.
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points[0], from);
    // The samples follow t accumulated in single precision; the tenth addition overshoots 1.
    float t = 0.0f;
    // t is summed here in the same way rather than computed as i * 0.1f, so rounding matches the
    // samples to within the tolerance.
    for (int i = 0; i < 10; ++i, t += 0.1f) {
        EXPECT_NEAR(glm::distance(points[static_cast<size_t>(i)], Bezier(from, {1, 1, 0}, to, t)), 0.0f,
                    1e-6f)
            << i;
    }
    // B(0.9).x = 2 * 0.9 * 0.1 * 1 + 0.81 * 2 = 1.8, so the last sample stops short of the end and
    // entry 10 has to add it exactly.
    EXPECT_GT(points[9].x, 1.7f);
    EXPECT_LT(points[9].x, 1.9f);
    EXPECT_EQ(points[10], to);
    // A consumer has to stop before these entries, or it would head for the world origin after
    // reaching the target.
    for (size_t i = 11; i < points.size(); ++i) EXPECT_EQ(points[i], glm::vec3(0.0f)) << i;
}

// Adds physics and a ready character to the gameplay fixture. The other fixtures below build on
// it.
class InteractablesTest : public gameplay_tests::GameplayFixture {
protected:
    game::CharacterView& MakeCharacter(glm::vec3 at) {
        // Set before the character is made, so it is in place whenever the character reads it.
        // Five seconds outlasts the flights in these tests, so a woken character is still awake
        // when it is checked.
        configs->CharacterTimerConfig.CharacterAwakeTimer = 5.0f;
        auto& character = Make<game::CharacterView>("Character");
        character.GetTransform().SetWorldPosition(at);
        character.InitializeCharacter();
        return character;
    }

    // A member of the derived class, so it is destroyed before the engine it was built on.
    engine::PhysicsWorld world{engineInstance};
};

TEST_F(InteractablesTest, TheGuidedArcStartsPastTheDroppedZeroPointAndWakesItsTargetAtTheEnd) {
    auto& character = MakeCharacter({2, 0, 0});
    auto& applicable = Make<game::SingleApplicable>("AlarmClock");
    auto& respawnable = applicable.GetGameObject().AddComponent<game::Respawnable>();
    // Make has already activated the component, so this link and the model are filled in
    // afterwards. Both must be set before InitializeInfluence starts the flight.
    applicable.respawnable = &respawnable;
    auto model = engine::GameObject::Create("Model", applicable.GetTransform());
    applicable.model = &model->GetTransform();
    int ended = 0, respawns = 0;
    // The right sender adds 1 and any other adds 100, so a total of 1 proves one event from this
    // applicable. The subscriptions stay in locals to keep both handlers alive through the flight.
    auto usage = applicable.OnUsageEnd([&](game::Applicable& a) { ended += &a == &applicable ? 1 : 100; });
    auto respawn = respawnable.RespawnNeeded([&](game::IRespawnable&) { ++respawns; });
    runner.RunFrames(1);

    applicable.InitializeInfluence(&character);
    // The flight begins inside the call itself, before another frame has run.
    ASSERT_TRUE(applicable.IsFlying());
    runner.RunFrames(1);
    // The first kept point is B(0.1) = (0.2, 0.18, 0): the path heads up and right from the origin.
    const glm::vec3 early = applicable.GetTransform().WorldPosition();
    EXPECT_GT(early.x, 0.0f);
    EXPECT_GT(early.y, 0.0f);
    EXPECT_FALSE(character.IsWokenUp());
    // The cap of 100 frames is 2 s of virtual time; the check on Now() below is the tighter limit.
    runner.RunUntil([&] { return !applicable.IsFlying(); }, 100);

    EXPECT_TRUE(character.IsWokenUp());
    EXPECT_NEAR(glm::distance(applicable.GetTransform().WorldPosition(), glm::vec3(2, 0, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(respawns, 1);
    EXPECT_LT(Now(), 1.2);

    // Back where it started, model upright.
    respawnable.SetRespawnData({&applicable.GetGameObject(), {0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1)});
    // Takes the object from the target at (2, 0, 0) to the position in the data set just above, so
    // that data has to be given first.
    respawnable.OnRespawnEnd();
    EXPECT_EQ(applicable.GetTransform().WorldPosition(), glm::vec3(0.0f));
}

TEST_F(InteractablesTest, TheObjectsLayerBitDecidesWhetherItIsInALayerMask) {
    struct Case {
        int layer;
        engine::LayerMask mask;
        bool inside;
    };
    // Layer 8 is bit value 256, so masks 256 and 257 both contain it, while layer 9 is 512 and
    // falls outside 256. Layer 0 is still outside an empty mask. The unsigned literal keeps the
    // shift to bit 31 well defined.
    for (const Case c : {Case{8, 1u << 8, true}, Case{8, (1u << 8) | 1u, true}, Case{9, 1u << 8, false},
                         Case{0, 0u, false}, Case{31, 1u << 31, true}}) {
        auto object = engine::GameObject::Create("Thing");
        object->SetLayer(c.layer);
        EXPECT_EQ(game::CollisionExtension::IsInLayerMask(*object, c.mask), c.inside)
            << c.layer << " in " << c.mask;
    }
}

TEST_F(InteractablesTest, ARoamerWalksTheNavigationMeshOfItsAreaAroundWhereItStarted) {
    // An area: a floor with a crate on it, the navigation mesh built from them when the area starts.
    auto area = engine::GameObject::Create("Area");
    // Inactive until the floor, crate and roamer are all in place, because activation builds the
    // mesh from what is there at that moment.
    area->SetActive(false);
    area->AddComponent<corvela::NavMeshSurface>();
    auto floor = engine::GameObject::Create("Floor", area->GetTransform());
    // The floor is 0.2 thick, so lowering it by 0.1 puts its top at y = 0, the height the roamer
    // is held to below.
    floor->GetTransform().SetLocalPosition({0, -0.1f, 0});
    floor->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {8, 0.2f, 8}});
    auto crate = engine::GameObject::Create("Crate", area->GetTransform());
    // Covers x from 0.5 to 1.5 and z from -0.5 to 0.5, the footprint the loop below tests against.
    crate->GetTransform().SetLocalPosition({1.0f, 0.5f, 0});
    crate->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {1, 1, 1}});
    auto vacuum = engine::GameObject::Create("Vacuum", area->GetTransform());
    vacuum->GetTransform().SetLocalPosition({-1.5f, 0, 0});
    // Kinematic, so gravity and contacts do not move it and the wanderer alone decides where it
    // goes.
    auto& body = vacuum->AddComponent<engine::Rigidbody>(engine::RigidbodyDesc{.isKinematic = true});
    // The raised centre makes the box span y from 0 to 0.2, so it stands on the floor while the
    // object's own position stays at y = 0.
    vacuum->AddComponent<engine::BoxCollider>(
        engine::BoxColliderDesc{.size = {0.5f, 0.2f, 0.5f}, .center = {0, 0.1f, 0}});
    auto& roamer = vacuum->AddComponent<game::NavMeshWanderer>();
    roamer.body = &body;
    roamer.wanderRadius = 2.0f;
    area->SetActive(true);
    runner.RunFrames(2);
    ASSERT_TRUE(corvela::NavMeshExtensions::HasNavMesh());

    float farthest = 0.0f;
    // 300 frames at 0.02 s are 6 s of roaming, checked after each frame so that a brief cut
    // through the crate is caught too.
    for (int i = 0; i < 300; ++i) {
        runner.RunFrames(1);
        const glm::vec3 p = vacuum->GetTransform().WorldPosition();
        farthest = std::max(farthest, glm::distance(p, glm::vec3(-1.5f, 0, 0)));
        // Tests the roamer's centre point, not the edges of its box.
        EXPECT_FALSE(std::abs(p.x - 1.0f) < 0.5f && std::abs(p.z) < 0.5f) << "inside the crate at " << i;
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    }
    // Without this lower bound a roamer that never moved would pass all the checks in the loop.
    EXPECT_GT(farthest, 0.5f);
    EXPECT_LT(farthest, 2.0f + 5.0f);
    // The mesh is held behind static calls and does not belong to this fixture, so it is cleared
    // for the tests that follow.
    corvela::NavMeshExtensions::Clear();
}

/// Static props (a Destructible with its pieces, a paint tin) and bodies dropped onto them.
class PropTest : public InteractablesTest {
protected:
    // Builds a unit box centred on the origin, so its top is at y = 0.5. The pieces start
    // inactive, which lets a test see the shattering switch them on.
    game::Destructible& MakeProp(engine::LayerMask interactWith) {
        auto prop = engine::GameObject::Create("Vase");
        prop->GetTransform().SetWorldPosition({0, 0, 0});
        auto& collider = prop->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {1, 1, 1}});
        auto& renderer = prop->AddComponent<engine::MeshRenderer>();
        auto pieces = engine::GameObject::Create("Fractures", prop->GetTransform());
        pieces->SetActive(false);
        auto& destructible = prop->AddComponent<game::Destructible>();
        destructible.interactWith = interactWith;
        destructible.collider = &collider;
        destructible.meshRenderer = &renderer;
        destructible.fracturesRoot = pieces.get();
        // The wait before the pieces begin to shrink; the frame count in the shattering test
        // includes this second.
        destructible.unscaleDelay = 1.0f;
        props.push_back(prop);
        return destructible;
    }
    // The ball starts falling once frames run. From y = 1 with radius 0.1 it has 0.4 to fall
    // before touching the vase.
    engine::Rigidbody& Drop(int layer, glm::vec3 from) {
        auto ball = engine::GameObject::Create("Ball");
        ball->SetLayer(layer);
        ball->GetTransform().SetWorldPosition(from);
        ball->AddComponent<engine::SphereCollider>(engine::SphereColliderDesc{.radius = 0.1f});
        auto& body = ball->AddComponent<engine::Rigidbody>(engine::RigidbodyDesc{.mass = 0.3f});
        balls.push_back(ball);
        return body;
    }
    // Shared ownership keeps the objects' memory valid after the engine destroys them, so
    // references returned by the helpers can still be read.
    std::vector<std::shared_ptr<engine::GameObject>> props, balls;
};

TEST_F(PropTest, APickableLayerShattersOnFirstContactAndLaterContactsFindNoCollider) {
    auto& vase = MakeProp(1u << 8);
    auto& first = Drop(8, {0, 1.0f, 0});
    runner.RunUntil([&] { return vase.IsShattered(); }, 100);
    ASSERT_TRUE(vase.IsShattered());
    EXPECT_FALSE(vase.collider->IsEnabled());
    EXPECT_FALSE(vase.meshRenderer->IsEnabled());
    EXPECT_TRUE(vase.fracturesRoot->ActiveSelf());

    // The first ball bounced off the intact vase; the second falls through where it stood.
    (void)first;
    // Starts within the vase's footprint of 0.5 either side. An enabled collider would hold the
    // ball's centre near y = 0.6, so ending below the vase's bottom at -0.5 shows that nothing
    // stopped it.
    auto& second = Drop(8, {0.3f, 1.0f, 0.3f});
    runner.RunFrames(40);
    EXPECT_LT(second.GetTransform().WorldPosition().y, -0.5f);

    // Countdown, 3 s shrink, then the vase is gone.
    auto weak = engine::WeakFrom(vase.GetGameObject());
    // About 210 frames: 1 s of countdown, 3 s of shrinking and 0.2 s to spare. The 40 frames run
    // above add a further 0.8 s.
    runner.RunFrames(static_cast<int>((1.0 + 3.0 + 0.2) / 0.02));
    // The props list still holds the vase, so in practice the destroyed flag decides this check.
    EXPECT_TRUE(weak.expired() || weak.lock()->IsDestroyed());
}

TEST_F(PropTest, ALayerOutsideTheMaskBouncesOffAndShattersNothing) {
    auto& vase = MakeProp(1u << 8);
    auto& ball = Drop(9, {0, 1.0f, 0});
    runner.RunFrames(60);
    EXPECT_FALSE(vase.IsShattered());
    EXPECT_TRUE(vase.collider->IsEnabled());
    EXPECT_FALSE(vase.fracturesRoot->ActiveSelf());
    // At rest on the vase the ball's centre is at 0.5 + 0.1 = 0.6; had the vase shattered, the
    // ball would have dropped far below 0.4 within these 1.2 s.
    EXPECT_GT(ball.GetTransform().WorldPosition().y, 0.4f);
}

TEST_F(PropTest, APickablePassingThroughAPaintTinsTriggerColoursItForGood) {
    auto tin = engine::GameObject::Create("PaintTin");
    // A trigger reports the overlap without blocking, so the ball falls through the tin instead of
    // bouncing off.
    auto& trigger =
        tin->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {1, 1, 1}, .isTrigger = true});
    auto paint = engine::GameObject::Create("Paint", tin->GetTransform());
    auto& face = paint->AddComponent<engine::MeshRenderer>();
    // A copy, not a reference, so it keeps the original look for comparison after the renderer
    // changes.
    const engine::Material plain = face.material;
    auto& changer = tin->AddComponent<game::ItemsColorChanger>();
    changer.meshRenderer = &face;
    changer.coloredMateral.colour = {0.9f, 0.2f, 0.1f, 1.0f};
    changer.colliders = {&trigger};
    runner.RunFrames(5);
    EXPECT_EQ(face.material, plain);

    Drop(8, {0, 1.5f, 0});
    runner.RunUntil([&] { return changer.IsColored(); }, 100);
    EXPECT_TRUE(changer.IsColored());
    EXPECT_EQ(face.material, changer.coloredMateral);
    EXPECT_FALSE(trigger.IsEnabled()) << "its listed colliders are switched off";
    // The ball has time to leave the tin, which shows that the colour does not depend on it
    // staying inside.
    runner.RunFrames(30);
    EXPECT_EQ(face.material, changer.coloredMateral);
}

TEST_F(InteractablesTest, AnEffectWithNoLiveParticlesIsDeactivatedOrDestroyed) {
    for (const bool onlyDeactivate : {true, false}) {
        auto effect = engine::GameObject::Create("Effect");
        // Kept inactive until play on awake is off and the mode is chosen, since activation would
        // otherwise start the burst.
        effect->SetActive(false);
        // A burst that has finished: nothing is emitted, nothing lives.
        effect->AddComponent<engine::ParticleSystemComponent>().SetPlayOnAwake(false);
        effect->AddComponent<game::CFXAutoDestruction>().OnlyDeactivate = onlyDeactivate;
        effect->SetActive(true);
        // 10 frames are 0.2 s, before the first check at 0.5 s. The 20 more below reach 0.6 s,
        // just past it.
        runner.RunFrames(10);
        EXPECT_TRUE(effect->ActiveSelf()) << "checked before its first half second";
        runner.RunFrames(20);
        // The local shared pointer keeps the object readable even after the engine has destroyed
        // it.
        EXPECT_EQ(effect->IsDestroyed(), !onlyDeactivate) << onlyDeactivate;
        if (onlyDeactivate) {
            EXPECT_FALSE(effect->ActiveSelf());
        }
    }
}

/// An applicable carried by its view: follower, jitter and guided arc on one object.
class PickableViewTest : public InteractablesTest {
protected:
    // Make handles one component at a time, but these refer to one another, so they are added and
    // linked by hand on an inactive object and woken together.
    void SetUp() override {
        InteractablesTest::SetUp();
        auto object = engine::GameObject::Create("AlarmClock");
        object->SetActive(false);
        // The resting place that a cancelled carry has to return to.
        object->GetTransform().SetWorldPosition({0, 0.5f, 0});
        auto model = engine::GameObject::Create("Model", object->GetTransform());
        applicable = &object->AddComponent<game::SingleApplicable>();
        applicable->model = &model->GetTransform();
        follower = &object->AddComponent<game::CursorFollower>();
        follower->movementSpeed = 5.0f;
        follower->riseDuration = 0.2f;
        jitter = &object->AddComponent<game::GitterMover>();
        // The jitter shakes the child model and not the root, so the root positions compared in
        // the tests are not disturbed by it.
        jitter->movingCube = &model->GetTransform();
        view = &object->AddComponent<game::PickableView>();
        view->Applicable = applicable;
        view->cursorFollower = follower;
        view->gitterMover = jitter;
        container.Inject(*applicable);
        object->SetActive(true);
        objects.push_back(object);
        runner.RunFrames(2);
    }
    game::SingleApplicable* applicable = nullptr;
    game::CursorFollower* follower = nullptr;
    game::GitterMover* jitter = nullptr;
    game::PickableView* view = nullptr;
    std::vector<std::shared_ptr<engine::GameObject>> objects;
};

TEST_F(PickableViewTest, ACarriedApplicableRisesFollowsAndIsDeliveredAlongItsArc) {
    auto& character = MakeCharacter({2, 0, 3});
    // The height comes from the first argument and x and z from the point, whose own y of 0 is
    // ignored: the carry settles at (1, 1.5, 1). The 30 frames are 0.6 s, well beyond the 0.2 s
    // rise.
    view->CursorInteractionStart(1.5f, {1, 0, 1});
    runner.RunFrames(30);
    const glm::vec3 carried = view->GetTransform().WorldPosition();
    EXPECT_NEAR(carried.y, 1.5f, 1e-3f);
    EXPECT_NEAR(carried.x, 1.0f, 1e-3f);
    EXPECT_NEAR(carried.z, 1.0f, 1e-3f);
    EXPECT_TRUE(jitter->CanMoove);

    view->CursorInteractionEndSuccessfully(&character);
    // Both movers are already off when the call returns, so neither pulls against the arc that now
    // moves the object.
    EXPECT_FALSE(jitter->CanMoove);
    EXPECT_FALSE(follower->CanMove);
    runner.RunUntil([&] { return !applicable->IsFlying(); }, 100);
    EXPECT_TRUE(character.IsWokenUp());
    EXPECT_NEAR(glm::distance(view->GetTransform().WorldPosition(), glm::vec3(2, 0, 3)), 0.0f, 1e-3f);
}

TEST_F(PickableViewTest, ACancelledCarryGoesBackToWhereTheApplicableStarted) {
    view->CursorInteractionStart(1.5f, {1, 0, 1});
    runner.RunFrames(20);
    view->CursorInteractionCancel();
    EXPECT_FALSE(follower->CanMove);
    EXPECT_FALSE(jitter->CanMoove);
    // The return time in frames plus 5 to spare; a duration of 0.5 s would give 25 + 5 = 30.
    runner.RunFrames(static_cast<int>(view->goBackDuration / 0.02f) + 5);
    EXPECT_NEAR(glm::distance(view->GetTransform().WorldPosition(), glm::vec3(0, 0.5f, 0)), 0.0f, 1e-3f);
}

/// The carried applicable with its drag component, a camera above and behind it, and the pointer.
class DragToDeliverTest : public PickableViewTest {
protected:
    void SetUp() override {
        PickableViewTest::SetUp();
        // Bound under its interface before the drag component is injected below, so that component
        // receives this fake.
        container.BindInstance<orvane::IInputProvider>(input);
        auto camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetWorldPosition({0, 5, -5});
        // From (0, 5, -5) the origin lies equally far down and forward, so a pitch of 45 degrees
        // points the camera straight at it.
        camera->GetTransform().SetLocalEulerAngles({45, 0, 0});
        lens = &camera->AddComponent<engine::Camera>();
        lens->SetPixelSize({540, 960});
        objects.push_back(camera);
        auto& object = view->GetGameObject();
        // Layer 10 matches the press mask below, and the collider gives the press something to
        // hit. Changing one without the other would leave the applicable impossible to pick up.
        object.SetLayer(10);
        object.AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {0.4f, 0.4f, 0.4f}});
        drag = &object.AddComponent<game::DragToDeliver>();
        drag->view = view;
        drag->pressMask = 1u << 10;
        drag->riseHeight = 1.0f;
        // The object is already active, so injection follows AddComponent here; it must still come
        // before the component's first frame.
        container.Inject(*drag);
        runner.RunFrames(2);
    }
    /// Top-left pixels of a world point.
    glm::vec2 Screen(glm::vec3 world) const {
        const glm::vec3 p = lens->WorldToScreenPoint(world);
        // The camera counts y from the bottom and the pointer from the top, so y is flipped: 700
        // becomes 260. The 960 must equal the pixel height given to the camera.
        return {p.x, 960.0f - p.y};
    }
    /// Press at `from`, move there in a few steps, release at `to`.
    void Drag(glm::vec2 from, glm::vec2 to) {
        auto step = orvane::DragInfo::CreateInitialDrag(from);
        input->start.Raise(step);
        for (int i = 1; i <= 10; ++i) {
            // Each step builds on the previous one and covers a tenth of the way, so the tenth
            // lands on the release point. With 2 frames a step the whole drag takes 0.4 s.
            step = orvane::DragInfo::UpdateDrag(step, from + (to - from) * (static_cast<float>(i) / 10.0f));
            input->move.Raise(step);
            runner.RunFrames(2);
        }
        // No frame runs after the release, so callers see the state exactly as the end handler
        // left it.
        input->end.Raise(step);
    }

    std::shared_ptr<gameplay_tests::FakeInput> input = std::make_shared<gameplay_tests::FakeInput>();
    engine::Camera* lens = nullptr;
    game::DragToDeliver* drag = nullptr;
};

TEST_F(DragToDeliverTest, ADragFromTheApplicableOntoASleeperDeliversItAndOneOntoNothingSendsItBack) {
    auto& sleeper = MakeCharacter({1.5f, 0, 2});
    // The character was moved after it was created, so physics is brought up to date before a
    // press or release is tested against it.
    engine::Physics::SyncTransforms();
    // Computed once at the resting place and used for all three drags, which works because the
    // applicable is back there before each press.
    const glm::vec2 clock = Screen({0, 0.5f, 0});

    Drag(clock + glm::vec2(150, 0), Screen({1.5f, 0.5f, 2}));
    EXPECT_FALSE(drag->IsCarrying());
    EXPECT_EQ(drag->Deliveries(), 0) << "a press beside the applicable carries nothing";

    Drag(clock, Screen({-2.0f, 0.5f, 1}));
    EXPECT_EQ(drag->Deliveries(), 0);
    // 1.2 s for the trip back; the next press aims at the same pixel and would miss an applicable
    // still on its way.
    runner.RunFrames(60);
    EXPECT_NEAR(glm::distance(view->GetTransform().WorldPosition(), glm::vec3(0, 0.5f, 0)), 0.0f, 1e-3f);

    Drag(clock, Screen({1.5f, 0.5f, 2}));
    // Counted at the release itself, before the arc has carried the applicable to the sleeper.
    EXPECT_EQ(drag->Deliveries(), 1);
    runner.RunUntil([&] { return !applicable->IsFlying(); }, 100);
    EXPECT_TRUE(sleeper.IsWokenUp());
}

}  // namespace
