#include "game/Gameplay/ThrowAimPreview.h"
#include "game/Gameplay/Tutorial.h"

#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "framework/Core/CoroutineProvider.h"
#include "framework/Input/InputInstaller.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/ObjectThrowHandler.h"
#include "game/Gameplay/ObjectThrowHandlerSettings.h"
#include "game/Gameplay/ScreenDpi.h"
#include "game/Gameplay/TutorialHint.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

using game::Tutorial;
using game::TutorialHint;

/// Pickables as the game's: a falling rigid body with a pick collider on the throwable layer.
class BallFactory final : public game::IInteractablesFactory {
public:
    game::Pickable& CreatePickable(glm::vec3 position, game::LevelType) override {
        auto object = engine::GameObject::Create("Ball");
        object->SetLayer(8);
        object->GetTransform().SetWorldPosition(position);
        auto& body = object->AddComponent<engine::Rigidbody>();
        body.SetMass(0.5f);
        body.SetDrag(0.0f);
        object->AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        auto& pickable = object->AddComponent<game::Pickable>();
        pickable.unscaleDelay = 30.0f;
        return pickable;
    }
};

/// The tutorial level on a headless engine: physics, the real pointer provider and throw handler, the
/// spawner, the hint and the level flow's two input steps (subscribed first, as the flow's table is).
class TutorialTest : public gameplay_tests::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        container.BindInstance(std::shared_ptr<engine::di::Container>(&container, [](engine::di::Container*) {}));
        container.BindInstance(inputSystem);
        orvane::InputInstaller installer;
        installer.InjectMembers(container);
        installer.InstallBindings();
        container.BindInstance(std::make_shared<game::ObjectThrowHandlerSettings>(Settings()));
        container.BindInstance(std::make_shared<game::ScreenDpi>(game::ScreenDpi{100}));
        container.BindInstance<game::ILevelViewProvider>(views);
        container.BindInstance<game::IInteractablesFactory>(std::make_shared<BallFactory>());
        auto host = engine::GameObject::Create("Routines");
        container.BindInstance(engine::SharedFrom(host->AddComponent<corvela::CoroutineProvider>()));
        container.Bind<game::PickableSpawner>().AsSingle();
        container.Complete();
        input = container.Resolve<orvane::IInputProvider>();
        spawner = container.Resolve<game::PickableSpawner>();
        spawner->Initialize();

        // The flow's LevelStarted sequence ends by enabling input, its LevelEnding one disables it.
        subscriptions.push_back(bus->SubscribeScoped<game::LevelStarted>([this](const auto&) { input->Enable(); }));
        subscriptions.push_back(bus->SubscribeScoped<game::LevelEnding>([this](const auto&) { input->Disable(); }));

        auto camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>().SetPixelSize({540, 960});
        thrower = &Make<game::ObjectThrowHandler>("Thrower");

        auto& view = Make<game::DrowselLevelView>("Area");
        view.ThrowableInitialPoint = &Make<game::ThrowableInitialPoint>("Origin", &view.GetTransform());
        view.ThrowableInitialPoint->GetTransform().SetWorldPosition({0, 0, 5});
        views->view = &view;

        hint = &MakeHint();
        tutorial = &Make<Tutorial>("Tutorial", &view.GetTransform());
        tutorial->forceForPickable = {10, 50, 100};
        runner.RunFrames(2);
    }

    static game::ObjectThrowHandlerSettings Settings() {
        game::ObjectThrowHandlerSettings s;
        s.throwableMask = 1u << 8;
        s.xThrowForce = s.yThrowForce = 0.5f;
        s.zThrowForce = 10.0f;
        s.xThrowClampMin = -1000;
        s.xThrowClampMax = 1000;
        s.yThrowClampMin = s.zThrowClampMin = 0;
        s.yThrowClampMax = s.zThrowClampMax = 1000;
        return s;
    }

    TutorialHint& MakeHint() {
        auto& h = Make<TutorialHint>("Hint");
        auto& root = h.GetTransform();
        auto panel = engine::GameObject::Create("Panel", root);
        h.parent = &panel->AddComponent<engine::CanvasGroup>();
        h.hand = &engine::GameObject::Create("Hand", panel->GetTransform())->AddComponent<engine::UiImage>();
        h.initialPoint = &engine::GameObject::Create("From", root)->GetTransform();
        h.finalPoint = &engine::GameObject::Create("To", root)->GetTransform();
        h.initialPoint->SetWorldPosition({540, 400, 0});
        h.finalPoint->SetWorldPosition({540, 1000, 0});
        h.tutorialText = &engine::GameObject::Create("Instruction", root)->AddComponent<engine::Text>();
        h.tutorialText->SetText("Swipe to throw!");
        h.praiseText = &engine::GameObject::Create("Praise", root)->AddComponent<engine::Text>();
        h.praiseText->SetText("Great!");
        h.duration = 0.5f;
        panel->SetActive(false);
        h.praiseText->GetGameObject().SetActive(false);
        return h;
    }

    /// A player's upward flick on the waiting pickable (at the screen's centre), through the pointer path.
    void Flick() {
        const glm::vec2 centre{270, 480};
        inputSystem->Events().InjectPointerMove(centre);
        runner.Step();
        inputSystem->Events().InjectPointerDown(centre);
        runner.Step();
        inputSystem->Events().InjectPointerMove(centre + glm::vec2(0, -100));
        runner.Step();
        inputSystem->Events().InjectPointerUp(centre + glm::vec2(0, -100));
        runner.Step();
    }

    game::Pickable* Waiting() const {
        for (auto* p : spawner->SpawnedPickables())
            if (!p->Thrown()) return p;
        return nullptr;
    }

    engine::PhysicsWorld world{engineInstance};
    std::shared_ptr<engine::InputSystem> inputSystem = std::make_shared<engine::InputSystem>(engineInstance);
    std::shared_ptr<gameplay_tests::FixedViewProvider> views = std::make_shared<gameplay_tests::FixedViewProvider>();
    std::shared_ptr<orvane::IInputProvider> input;
    std::shared_ptr<game::PickableSpawner> spawner;
    TutorialHint* hint = nullptr;
    Tutorial* tutorial = nullptr;
    game::ObjectThrowHandler* thrower = nullptr;
};

TEST_F(TutorialTest, InputStaysBlockedUntilTheHandSwipedTwiceThenThePickableFliesAndANewOneFollows) {
    configs->ObjectsRespawnConfig.RespawnDelay = 0.5f;
    bus->Fire(game::LevelStarted{});
    game::Pickable* first = Waiting();
    ASSERT_NE(first, nullptr);
    auto* body = first->GetGameObject().GetComponent<engine::Rigidbody>();
    const glm::vec3 origin = first->GetTransform().WorldPosition();
    EXPECT_FALSE(input->IsEnabled());
    EXPECT_EQ(tutorial->State(), game::TutorialState::Started);

    double thrownAt = -1;
    auto thrown = first->OnThrowFinished([&] { thrownAt = Now(); });
    const double started = Now();

    // A later step of the level's start turns input back on: the tutorial takes it back.
    input->Enable();
    runner.RunFrames(1);
    EXPECT_FALSE(input->IsEnabled());

    // The player's flick during the demonstration throws nothing; the pickable waits where it is.
    runner.RunFrames(60);
    ASSERT_TRUE(hint->IsDemonstrating());
    Flick();
    EXPECT_FALSE(first->Thrown());

    // The hand swipes from its start to its end twice: it jumps back to the start exactly once.
    int restarts = 0;
    float lastY = hint->hand->GetTransform().WorldPosition().y;
    runner.RunUntil(
        [&] {
            const float y = hint->hand->GetTransform().WorldPosition().y;
            if (y < lastY - 100.0f) ++restarts;
            lastY = y;
            return first->Thrown();
        },
        400);
    ASSERT_TRUE(first->Thrown());
    EXPECT_EQ(restarts, 1);
    // One second's wait, two swipes of 0.5 s, the 0.3 s pause.
    EXPECT_GE(thrownAt - started, 1.0 + 2 * 0.5 + 0.3 - 0.03);
    EXPECT_LT(thrownAt - started, 1.0 + 2 * 0.5 + 0.3 + 0.2);
    EXPECT_LT(glm::length(first->GetTransform().WorldPosition() - origin), 0.01f);
    EXPECT_TRUE(input->IsEnabled());
    EXPECT_EQ(tutorial->State(), game::TutorialState::Finished);
    EXPECT_FALSE(hint->IsDemonstrating());

    // The configured force, once, in world axes: one physics step's worth of speed.
    runner.RunFrames(1);
    const glm::vec3 expected = tutorial->forceForPickable * engineInstance.GetTime().FixedDeltaTime() / body->Mass();
    EXPECT_NEAR(body->Velocity().x, expected.x, 0.05f);
    EXPECT_NEAR(body->Velocity().z, expected.z, 0.05f);
    EXPECT_GT(body->Velocity().y, expected.y - 0.5f);

    // The next pickable comes after the respawn delay, and the player throws it.
    runner.RunFrames(20);
    EXPECT_EQ(spawner->SpawnedPickables().size(), 1u);
    ASSERT_TRUE(runner.RunUntil([&] { return Waiting() != nullptr; }, 30));
    game::Pickable* second = Waiting();
    Flick();
    EXPECT_TRUE(second->Thrown());
    EXPECT_EQ(tutorial->State(), game::TutorialState::Finished);
}

TEST_F(TutorialTest, LevelEndingFadesTheInstructionOutEvenWhenTheDemonstrationNeverRan) {
    struct Case {
        const char* name;
        bool levelStarted;
        bool won;
    };
    const Case cases[] = {{"no level started yet", false, false},
                          {"ended within the second before the hand", true, false},
                          {"won: gone before the level ends", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Authored visible, as if the instruction had been put up.
        hint->tutorialText->GetGameObject().SetActive(true);
        hint->tutorialText->SetAlpha(1.0f);
        if (c.levelStarted) {
            bus->Fire(game::LevelStarted{});
            runner.RunFrames(25);
        }
        if (c.won) {
            bus->Fire(game::LevelCompleting{});
            runner.RunFrames(60);
            EXPECT_FALSE(hint->tutorialText->GetGameObject().ActiveSelf());
        }
        bus->Fire(game::LevelEnding{});
        runner.RunFrames(60);
        EXPECT_FALSE(hint->tutorialText->GetGameObject().ActiveSelf());
        EXPECT_NEAR(hint->tutorialText->Alpha(), 0.0f, 1e-4f);

        // Nothing of an interrupted tutorial comes back behind the home screen.
        runner.RunFrames(200);
        EXPECT_FALSE(hint->parent->GetGameObject().ActiveSelf());
        EXPECT_FALSE(hint->tutorialText->GetGameObject().ActiveSelf());
        EXPECT_FALSE(input->IsEnabled());
        EXPECT_TRUE(spawner->SpawnedPickables().empty());
    }
}

TEST_F(TutorialTest, APlayersDragHidesARunningHintAndItsDemonstrationEndsWithoutASwipeFinished) {
    // A level without a tutorial: nothing blocks input, the hint's own drag listener hides it.
    engine::Object::Destroy(tutorial->GetGameObject());
    runner.RunFrames(1);
    int finished = 0;
    auto swipe = hint->SwipeFinished([&] { ++finished; });
    bus->Fire(game::LevelStarted{});
    ASSERT_TRUE(input->IsEnabled());
    hint->StartTutorial();
    // Late in the second swipe: its end comes while the panel is still fading out.
    runner.RunFrames(45);
    ASSERT_TRUE(hint->parent->GetGameObject().ActiveSelf());
    Flick();
    EXPECT_FALSE(hint->IsDemonstrating());
    runner.RunFrames(120);  // past the fade and past the end the two swipes would have had
    EXPECT_FALSE(hint->parent->GetGameObject().ActiveSelf());
    EXPECT_EQ(finished, 0);
}

TEST_F(TutorialTest, WithoutATutorialTheHandShowsOnceWhenThePlayerHasNotThrownWithinAFewSeconds) {
    engine::Object::DestroyImmediate(*tutorial);
    tutorial = nullptr;
    struct Case {
        const char* name;
        bool dragFirst;
        bool handShown;
    };
    const Case cases[] = {{"idle", false, true}, {"thrown at once", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus->Fire(game::LevelStarted{});
        runner.RunFrames(5);
        if (c.dragFirst) Flick();
        runner.RunFrames(static_cast<int>(hint->idleHintSeconds * 50) + 10);
        EXPECT_EQ(hint->parent->GetGameObject().ActiveSelf(), c.handShown);
        EXPECT_FALSE(hint->IsDemonstrating()) << "a reminder is no demonstration";
        // Once: the hand swipes and the panel goes again.
        runner.RunFrames(200);
        EXPECT_FALSE(hint->parent->GetGameObject().ActiveSelf());
        bus->Fire(game::LevelEnding{});
        runner.RunFrames(60);
    }
}

TEST_F(TutorialTest, DraggingThePickableShowsItsFlightAsDotsUntilTheRelease) {
    engine::Object::DestroyImmediate(*tutorial);
    tutorial = nullptr;
    auto& object = thrower->GetGameObject();
    object.SetActive(false);
    auto& preview = object.AddComponent<game::ThrowAimPreview>();
    container.Inject(preview);
    object.SetActive(true);
    bus->Fire(game::LevelStarted{});
    runner.RunFrames(1);
    game::Pickable* ball = Waiting();
    ASSERT_NE(ball, nullptr);
    auto shown = [&] {
        return std::count_if(preview.Dots().begin(), preview.Dots().end(),
                             [](const auto& dot) { return dot->ActiveSelf(); });
    };
    EXPECT_EQ(shown(), 0) << "nothing before a press";

    const glm::vec2 centre{270, 480};
    inputSystem->Events().InjectPointerMove(centre);
    runner.Step();
    inputSystem->Events().InjectPointerDown(centre);
    runner.Step();
    inputSystem->Events().InjectPointerMove(centre + glm::vec2(0, -60));
    runner.Step();
    runner.Step();
    ASSERT_GT(shown(), 3);
    // The release now would push it into the scene and up: the dots run ahead of it, rising at first.
    const glm::vec3 from = ball->GetTransform().WorldPosition();
    const glm::vec3 first = preview.Dots()[0]->GetTransform().WorldPosition();
    const glm::vec3 later = preview.Dots()[3]->GetTransform().WorldPosition();
    EXPECT_GT(first.z, from.z);
    EXPECT_GT(later.z, first.z);
    EXPECT_GT(first.y, from.y - 0.05f);

    inputSystem->Events().InjectPointerUp(centre + glm::vec2(0, -60));
    runner.Step();
    runner.Step();
    EXPECT_TRUE(ball->Thrown());
    EXPECT_EQ(shown(), 0) << "the flight itself takes over";
}

}  // namespace
