/*
 * Plays a whole throw without a window: the bot produces pointer events, Route hands them to the
 * UI and the input queue, and the physics world carries the ball to the sleeper. SetUp builds the
 * scene by hand, after the container is complete, because the components take their services from
 * it. One test expects a single throw to wake the sleeper, the other expects the bot to give up
 * when it may not throw at all.
 */
#include "game/Autoplay/AutoplayBot.h"

#include "engine/graphics/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/EventSystem.h"
#include "framework/Input/InputInstaller.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/ObjectThrowHandler.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/Throwable.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

/// A small throw range: camera, floor, a pickable at the throw origin and one sleeper, with the real
/// pointer provider and throw handler; the bot's events go where a window's go.
class AutoplayScenarioTest : public gameplay_tests::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        engine::EventSystem::Get(engineInstance).SetScreenSize({540, 960});
        container.BindInstance(input);
        orvane::InputInstaller installer;
        installer.InjectMembers(container);
        installer.InstallBindings();
        container.BindInstance(throwSettings);
        container.Complete();
        configs->CharacterTimerConfig.CharacterAwakeTimer = 30;

        auto camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetWorldPosition({0, 4, -6});
        camera->GetTransform().SetWorldRotation(glm::quat(glm::radians(glm::vec3(25, 0, 0))));
        camera->AddComponent<engine::Camera>().SetPixelSize({540, 960});
        auto floor = engine::GameObject::Create("Floor");
        // A box 1 high centred at -0.5 has its top at y = 0. The ball, radius 0.2 at height 0.3,
        // starts 0.1 above it, and the sleeper, radius 0.75 at height 0.75, just touches it.
        floor->GetTransform().SetWorldPosition({0, -0.5f, 5});
        floor->AddComponent<engine::BoxCollider>().SetSize({20, 1, 30});

        auto ball = engine::GameObject::Create("Ball");
        // Inactive while it is put together, so its components wake with the colliders, the mass
        // and the injected services in place.
        ball->SetActive(false);
        // Must match throwableMask, which is 1u << 8.
        ball->SetLayer(8);
        ball->GetTransform().SetWorldPosition({0, 0.3f, -1});
        ball->AddComponent<engine::Rigidbody>().SetMass(0.3f);
        ball->AddComponent<engine::SphereCollider>().SetRadius(0.2f);
        // A second, larger sphere around the solid one; as a trigger it detects overlaps without
        // pushing anything.
        auto& trigger = ball->AddComponent<engine::SphereCollider>();
        trigger.SetRadius(0.4f);
        trigger.SetTrigger(true);
        container.Inject(ball->AddComponent<game::Throwable>());
        pickable = &ball->AddComponent<game::Pickable>();
        ball->SetActive(true);

        sleeper = &Make<game::CharacterView>("Sleeper");
        sleeper->GetGameObject().SetLayer(9);
        // Placed 1.5 to the side and 7 ahead of the ball. A throw straight along z would pass 1.5
        // from its centre, more than the two radii 0.75 + 0.2, so the bot has to aim.
        sleeper->GetTransform().SetWorldPosition({1.5f, 0.75f, 6});
        sleeper->GetGameObject().AddComponent<engine::SphereCollider>().SetRadius(0.75f);
        sleeper->InitializeCharacter();
        Make<game::ObjectThrowHandler>("Thrower");
        // Lets the new components start before a test creates its bot.
        runner.RunFrames(2);
    }

    /// What the window's router does with a pointer event: the UI first, then the input queue.
    void Route(const engine::WindowEvent& event) {
        auto& ui = engine::EventSystem::Get(engineInstance);
        auto& queue = input->Events();
        switch (event.type) {
            case engine::InputEventType::PointerDown:
                ui.InjectPointerDown(event.position, event.pointerId);
                // The queue is given the Mouse device and no pointer id, whatever the event's id
                // was; the UI gets the id.
                queue.InjectPointerDown(event.position, engine::InputDevice::Mouse);
                break;
            case engine::InputEventType::PointerMove:
                ui.InjectPointerMove(event.position, event.pointerId);
                queue.InjectPointerMove(event.position, engine::InputDevice::Mouse);
                break;
            case engine::InputEventType::PointerUp:
                ui.InjectPointerUp(event.position, event.pointerId);
                queue.InjectPointerUp(event.position, engine::InputDevice::Mouse);
                break;
            default:
                break;
        }
    }

    engine::PhysicsWorld world{engineInstance};
    std::shared_ptr<engine::InputSystem> input = std::make_shared<engine::InputSystem>(engineInstance);
    std::shared_ptr<game::ObjectThrowHandlerSettings> throwSettings = [] {
        auto s = std::make_shared<game::ObjectThrowHandlerSettings>();
        s->throwableMask = 1u << 8;
        s->xThrowForce = 0.35f;
        s->yThrowForce = 0.45f;
        s->zThrowForce = 9.0f;
        s->xThrowClampMin = -160;
        s->xThrowClampMax = 160;
        s->yThrowClampMin = 60;
        s->yThrowClampMax = 420;
        s->zThrowClampMin = 60;
        s->zThrowClampMax = 520;
        return s;
    }();
    game::Pickable* pickable = nullptr;
    game::CharacterView* sleeper = nullptr;
};

TEST_F(AutoplayScenarioTest, OneFlickThroughThePointerPathWakesTheSleeper) {
    game::AutoplaySettings settings;
    // The same object is bound in the container, so the bot plans with the numbers the throw
    // handler uses.
    settings.throwSettings = throwSettings;
    game::AutoplayBot bot(
        engineInstance, [this](const engine::WindowEvent& e) { Route(e); }, settings);
    // The limit of 600 turns a missed throw into a failed assertion instead of an endless run.
    ASSERT_TRUE(runner.RunUntil([&] { return sleeper->IsWokenUp(); }, 600));
    EXPECT_TRUE(pickable->Thrown());
    EXPECT_EQ(bot.ThrowsThisLevel(), 1);
    EXPECT_TRUE(bot.Failure().empty());
}

TEST_F(AutoplayScenarioTest, TheBotStopsWithAFailureOnceALevelRunsOutOfThrows) {
    game::AutoplaySettings settings;
    settings.throwSettings = throwSettings;
    // With 0 throws allowed the bot must finish with a failure before it throws the ball.
    settings.maxThrowsPerLevel = 0;
    game::AutoplayBot bot(
        engineInstance, [this](const engine::WindowEvent& e) { Route(e); }, settings);
    ASSERT_TRUE(runner.RunUntil([&] { return bot.Finished(); }, 100));
    EXPECT_NE(bot.Failure().find("within 0 throws"), std::string::npos);
    EXPECT_FALSE(pickable->Thrown());
}

}  // namespace
