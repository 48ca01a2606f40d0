/*
 * Checks when pickables appear, reappear and vanish during a level, and which template a level
 * type gets. The spawner runs against a fake factory and a fixed level view; bus signals start and
 * end the level, and calling ThrowFinished on a pickable stands in for a real throw. The respawn
 * countdown needs frames to pass, so the tests step the runner and then compare the living
 * pickables with the number ever requested. The last test uses the real factory with its own
 * container.
 */
#include "game/Gameplay/PickableSpawner.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/InteractablesFactory.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

/// Makes bare pickables and remembers the level types asked for.
class FakeFactory final : public game::IInteractablesFactory {
public:
    // The type is recorded on every call and never removed, so types.size() counts creations even
    // after the pickables themselves are gone.
    game::Pickable& CreatePickable(glm::vec3 position, game::LevelType levelType) override {
        types.push_back(levelType);
        auto object = engine::GameObject::Create("Pickable");
        object->GetTransform().SetWorldPosition(position);
        return object->AddComponent<game::Pickable>();
    }
    std::vector<game::LevelType> types;
};

class PickableSpawnerTest : public gameplay_tests::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The spawner is instantiated from the container, so its provider, factory and coroutine
        // host are bound first. The view must also be in the provider before a level starts,
        // because it supplies the type and the origin.
        container.BindInstance<game::ILevelViewProvider>(provider);
        container.BindInstance<game::IInteractablesFactory>(factory);
        auto host = engine::GameObject::Create("Routines");
        container.BindInstance(engine::SharedFrom(host->AddComponent<corvela::CoroutineProvider>()));
        auto& view = Make<game::DrowselLevelView>("Area");
        view.LevelType = game::LevelType::Gym;
        view.ThrowableInitialPoint = &Make<game::ThrowableInitialPoint>("Origin", &view.GetTransform());
        view.ThrowableInitialPoint->GetTransform().SetWorldPosition({1, 2, 3});
        provider->view = &view;
        spawner = container.Instantiate<game::PickableSpawner>();
        spawner->Initialize();
        runner.RunFrames(1);
    }
    void Start(float delay) {
        // The delay is written before the signal so that the level starts with it already in
        // place.
        configs->ObjectsRespawnConfig.RespawnDelay = delay;
        bus->Fire(game::LevelStarted{});
    }

    std::shared_ptr<gameplay_tests::FixedViewProvider> provider = std::make_shared<gameplay_tests::FixedViewProvider>();
    std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
    std::shared_ptr<game::PickableSpawner> spawner;
};

TEST_F(PickableSpawnerTest, ALevelStartPlacesOnePickableOfItsTypeAtTheOrigin) {
    Start(1);
    auto spawned = spawner->SpawnedPickables();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(factory->types.front(), game::LevelType::Gym);
    EXPECT_EQ(spawned[0]->GetTransform().WorldPosition(), glm::vec3(1, 2, 3));
}

TEST_F(PickableSpawnerTest, ARespawnDelayOfZeroSpawnsInTheFrameOfTheThrow) {
    Start(0);
    const auto frame = engineInstance.GetTime().FrameCount();
    spawner->SpawnedPickables()[0]->ThrowFinished();
    // No frame is run between the throw and this check, so the spawn has to happen inside
    // ThrowFinished. The count is 2 because the thrown pickable is still listed.
    EXPECT_EQ(spawner->SpawnedPickables().size(), 2u);
    EXPECT_EQ(engineInstance.GetTime().FrameCount(), frame);
}

TEST_F(PickableSpawnerTest, LevelEndingDuringTheCountdownSpawnsNothingAndRemovesEveryPickable) {
    Start(0.5f);
    spawner->SpawnedPickables()[0]->ThrowFinished();
    runner.RunFrames(5);
    bus->Fire(game::LevelEnding{});
    runner.RunFrames(60);
    EXPECT_TRUE(spawner->SpawnedPickables().empty());
    // An empty list alone could also mean that a second pickable was spawned and then removed; one
    // recorded request rules that out.
    EXPECT_EQ(factory->types.size(), 1u);
}

TEST_F(PickableSpawnerTest, AWinCommittedDuringTheCountdownSpawnsNothingMore) {
    Start(0.5f);
    spawner->SpawnedPickables()[0]->ThrowFinished();
    // No signal accompanies the flag, and it is set after the countdown has begun, so checking it
    // only at the moment of the throw would not be enough.
    provider->view->IsWinCommitted = true;
    runner.RunFrames(60);
    EXPECT_EQ(factory->types.size(), 1u);
}

TEST(InteractablesFactoryTest, ALevelTypeWithoutARowGetsTheFirstTemplateAndDuplicatesFail) {
    auto settings = std::make_shared<game::PickableObjectsForLevelTypeSettings>();
    settings->PickableObjects = {{game::LevelType::Beach, "Pickables/BeachBall"},
                                 {game::LevelType::Office, "Pickables/CoffeeCup"}};
    engine::di::Container c;
    c.BindInstance(settings);
    // The container lives on the stack, so the shared pointer gets a deleter that does nothing;
    // the default one would delete a local object.
    c.BindInstance(std::shared_ptr<engine::di::Container>(&c, [](engine::di::Container*) {}));
    engine::Resources resources;
    engine::ComponentRegistry registry;
    c.BindInstance(std::make_shared<engine::Instantiator>(resources, registry));
    auto factory = c.Instantiate<game::InteractablesFactory>();
    factory->Initialize();
    // Gym has no row, so it falls back to the first one. Reordering the rows would change this
    // result.
    EXPECT_EQ(factory->ForLevel(game::LevelType::Gym), "Pickables/BeachBall");
    EXPECT_EQ(factory->ForLevel(game::LevelType::Office), "Pickables/CoffeeCup");

    // Both factories read the same settings object. The first was initialised before this row came
    // in; the second meets Beach twice and throws.
    settings->PickableObjects.push_back({game::LevelType::Beach, "Pickables/Book"});
    auto twice = c.Instantiate<game::InteractablesFactory>();
    EXPECT_THROW(twice->Initialize(), std::invalid_argument);
}

}  // namespace
