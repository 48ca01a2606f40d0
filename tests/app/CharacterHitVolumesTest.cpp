// The packaged sleepers are hit where they are drawn: whatever pose the animator has put the rig in, a
// pickable flying through the drawn head wakes the sleeper and one flying a body-width beside the head
// does not; the sleeping Zs float over the drawn head.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/Throwable.h"
#include "game/Gameplay/detail/CharacterAnimationHandler.h"

namespace {

struct Pose {
    const char* name;
    const char* templatePath;
    // -1 keeps the template's own animator parameters.
    int location;
    int characterType;
    // Woken (and left time to get up) before the throw: the awake poses.
    bool awake;
};

class CharacterHitVolumesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterContent(registry, *resources);
        bus->DeclareSignal<game::CharacterAwakened>();
        bus->DeclareSignal<game::CharacterFallAsleep>();
        awakened = bus->SubscribeScoped<game::CharacterAwakened>(
            [this](const game::CharacterAwakened&) { ++woken; });
        configs->CharacterTimerConfig.CharacterAwakeTimer = 60;
        container.BindInstance(bus);
        container.BindInstance(configs);
        container.BindInstance(instantiator);
        instantiator->SetHook([this](engine::GameObject& object) {
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, container);
        });
    }

    /// The sleeper of `pose`, facing the camera as the areas place it, in its pose.
    game::CharacterView& Place(const Pose& pose) {
        engine::InstantiateDesc desc;
        desc.position = glm::vec3(0.0f);
        desc.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
        character = instantiator->Instantiate(pose.templatePath, desc);
        auto* handler = character->GetComponent<game::CharacterAnimationHandler>();
        if (pose.location >= 0)
            handler->animationLocation = static_cast<game::AnimationLocation>(pose.location);
        if (pose.characterType >= 0)
            handler->animatedCharacterType = static_cast<game::AnimatedCharacterType>(pose.characterType);
        auto& view = *character->GetComponent<game::CharacterView>();
        view.InitializeCharacter();
        runner.RunFrames(30);
        if (pose.awake) {
            view.HandleInteraction("", game::FxTarget::Head);
            runner.RunFrames(60);
        }
        return view;
    }

    /// Flies a small pickable in a straight line through `point`; whether the character woke.
    bool ThrowThrough(glm::vec3 point, game::CharacterView& view) {
        const glm::vec3 direction = glm::normalize(Direction);
        auto ball = engine::GameObject::Create("Ball");
        ball->GetTransform().SetWorldPosition(point - direction * 2.5f);
        auto& body = ball->AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        engine::SphereColliderDesc trigger;
        trigger.radius = BallRadius;
        trigger.isTrigger = true;
        ball->AddComponent<engine::SphereCollider>(trigger);
        ball->AddComponent<game::Throwable>();
        runner.RunFrames(1);
        const bool before = view.IsWokenUp();
        woken = 0;
        body.SetVelocity(direction * 8.0f);
        runner.RunFrames(45);  // 6 m of flight: well past the character
        engine::Object::DestroyImmediate(*ball);
        return before ? woken > 0 : view.IsWokenUp();
    }

    glm::vec3 Head() const { return character->Find("Rig/Head")->GetTransform().WorldPosition(); }
    glm::vec3 Body() const { return character->Find("Rig/Body")->GetTransform().WorldPosition(); }

    // From behind and above, as the game camera looks at the level.
    static constexpr glm::vec3 Direction{0.0f, -0.35f, 1.0f};
    static constexpr float BallRadius = 0.1f;

    std::shared_ptr<engine::Resources> resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::Instantiator> instantiator =
        std::make_shared<engine::Instantiator>(*resources, registry);
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance, 1.0 / 60.0};
    engine::PhysicsWorld world{engineInstance};
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<game::DrowselConfigs> configs = std::make_shared<game::DrowselConfigs>();
    engine::di::Container container;
    std::shared_ptr<engine::GameObject> character;
    int woken = 0;
    engine::Subscription awakened;
};

TEST_F(CharacterHitVolumesTest, AThrowThroughTheDrawnHeadWakesAndOneABodyWidthBesideItDoesNot) {
    const Pose poses[] = {
        {"sitting", "Characters/OfficeSleeper1", -1, -1, false},
        {"sunbathing", "Characters/BeachSleeper1", -1, -1, false},
        {"on a bench", "Characters/GymSleeper1", -1, -1, false},
        {"lying on the side", "Characters/GymSleeper3", 1, 3, false},
        {"standing, awake", "Characters/GymSleeper3", 1, 3, true},
        {"sat up from sunbathing, awake", "Characters/BeachSleeper2", -1, -1, true},
    };
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.name);
        auto& view = Place(pose);
        const glm::vec3 head = Head();
        if (!pose.awake) {
            // The Zs rise from the head, wherever the pose has put it.
            const auto* zs = view.fxPlayer ? view.fxPlayer->SleepingFx() : nullptr;
            ASSERT_TRUE(zs);
            EXPECT_LT(glm::length(zs->GetTransform().WorldPosition() - head), 0.05f);
        }
        // Beside: across both the flight and the line from the body to the head, clear of the head by the
        // body's width (and the ball's size).
        const glm::vec3 across = glm::normalize(glm::cross(glm::normalize(Direction), head - Body()));
        const float clear = 0.36f + 0.64f + BallRadius;
        EXPECT_FALSE(ThrowThrough(head + across * clear, view)) << "woken by a throw beside the head";
        EXPECT_FALSE(ThrowThrough(head - across * clear, view)) << "woken by a throw beside the head";
        EXPECT_TRUE(ThrowThrough(head, view)) << "not woken by a throw through the head";
        engine::Object::DestroyImmediate(*character);
    }
}

}  // namespace
