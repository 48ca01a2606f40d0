/*
 * Drives a sleeping character through hits, countdowns, a win and a fresh level start, and checks
 * how long it stays awake and which signals it fires. The tests mostly write the timers into the
 * shared configs, make a character from them, hit it and step the frame runner, measuring scaled
 * time from the hit to sleep. Signal counters are set up before the hits they count. Later tests
 * attach what depends on the character: a collider crossed by a thrown ball, the face, and the
 * ring that shows the time left. The last test needs no character and checks the star table for
 * throws per sleeper.
 */
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/SleeperFace.h"

#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/Gameplay/CharacterProgressView.h"
#include "game/Gameplay/LevelResultView.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Gameplay/Throwable.h"
#include "game/LevelBased/ILevelProvider.h"
#include "game/LevelBased/Level.h"

#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

using game::CharacterView;

class CharacterViewTest : public gameplay_tests::GameplayFixture {
protected:
    // Both timers go into the shared configs before the character exists, so they are in place
    // whenever it reads them. Calling this again changes the configs for characters made earlier
    // as well.
    CharacterView& MakeCharacter(float awake, float step) {
        configs->CharacterTimerConfig.CharacterAwakeTimer = awake;
        configs->CharacterTimerConfig.TimerStepIncrease = step;
        auto& character = Make<CharacterView>("Character");
        character.InitializeCharacter();
        return character;
    }
    /// Runs frames until `character` sleeps; returns the scaled time then (or -1 after `limit` seconds).
    double RunUntilAsleep(CharacterView& character, double limit = 30) {
        // A frame is 0.02 s, so the limit becomes a frame count: 30 s is 1500 frames, 5 s is 250.
        const bool slept = runner.RunUntil([&] { return !character.IsWokenUp(); }, static_cast<int>(limit / 0.02));
        // Scaled time does not go below zero, so -1 cannot be mistaken for a moment of sleep.
        // Callers check the sign before they subtract, or expect a negative result when the
        // character must stay awake.
        return slept ? Now() : -1;
    }
};

/// Only the current level matters to a character.
class CurrentLevelOnly final : public game::ILevelProvider {
public:
    int CurrentLevelNumber() const override { return level->LevelNumber(); }
    std::shared_ptr<game::Level> CurrentLevel() const override { return level; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    std::shared_ptr<game::Level> GetLevelByNumber(int) override { return level; }

    // Must stay declared before level: members are initialised in declaration order, and level's
    // initialiser passes this pointer on. Tests change the timer through it after the level has
    // been built.
    std::shared_ptr<game::LevelConfig> config = std::make_shared<game::LevelConfig>();
    std::shared_ptr<game::Level> level = std::make_shared<game::Level>(5, config, nullptr);
};

// The level's value replaces the base timer and the step is still added: 1.5 + 1 = 2.5 s. Zero and
// negative level timers count as not set, so the shared values apply: 3 + 1 = 4 s.
TEST_F(CharacterViewTest, TheCurrentLevelsOwnTimerReplacesTheSharedOneWhenItSetsOne) {
    auto levels = std::make_shared<CurrentLevelOnly>();
    // Bound before the first character is made, so the container can already supply it.
    container.BindInstance<game::ILevelProvider>(levels);
    // Level timer, then how long one hit keeps the character awake with the shared timer 3 and step 1.
    const struct {
        float levelTimer;
        double awake;
    } cases[] = {{1.5f, 2.5}, {0.0f, 4.0}, {-2.0f, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelTimer);
        levels->config->CharacterAwakeTimer = c.levelTimer;
        // The level timer is set before this call, so each case starts with a new character that
        // has seen no other value.
        auto& character = MakeCharacter(3, 1);
        runner.RunFrames(1);
        const double hit = Now();
        character.HandleInteraction("", game::FxTarget::Head);
        const double slept = RunUntilAsleep(character);
        ASSERT_GT(slept, 0);
        // The tolerance of 0.1 s is five frames, room for the frame on which the countdown is
        // noticed to have ended.
        EXPECT_NEAR(slept - hit, c.awake, 0.1);
    }
}

TEST_F(CharacterViewTest, OneHitKeepsTheCharacterAwakeForTheTimerPlusOneStep) {
    auto& character = MakeCharacter(3, 1);
    auto awakened = Count<game::CharacterAwakened>();
    auto asleep = Count<game::CharacterFallAsleep>();
    runner.RunFrames(1);
    const double hit = Now();
    character.HandleInteraction("", game::FxTarget::Head);
    EXPECT_TRUE(character.IsWokenUp());
    EXPECT_EQ(*awakened, 1);
    const double slept = RunUntilAsleep(character);
    ASSERT_GT(slept, 0);
    EXPECT_NEAR(slept - hit, 4.0, 0.1);
    // Two more seconds of frames show that falling asleep is signalled once and not repeated while
    // the character sleeps on.
    runner.RunFrames(100);
    EXPECT_EQ(*asleep, 1);
}

TEST_F(CharacterViewTest, ASecondHitRestartsTheCountdown) {
    auto& character = MakeCharacter(3, 1);
    auto asleep = Count<game::CharacterFallAsleep>();
    auto awakened = Count<game::CharacterAwakened>();
    runner.RunFrames(1);
    character.HandleInteraction("", game::FxTarget::Body);
    runner.RunFrames(100);  // 2 s
    const double second = Now();
    character.HandleInteraction("", game::FxTarget::Body);
    // The character was still awake at the second hit, yet the count rises: the signal follows
    // each hit, not each change from asleep to awake.
    EXPECT_EQ(*awakened, 2);
    const double slept = RunUntilAsleep(character);
    ASSERT_GT(slept, 0);
    // Measured from the second hit. The first hit alone would have ended the wake at 4 s, but the
    // second came at 2 s and moves the end to about 6 s.
    EXPECT_NEAR(slept - second, 4.0, 0.1);
    runner.RunFrames(100);
    // One sleep for two hits: the countdown of the first hit must not finish separately.
    EXPECT_EQ(*asleep, 1);
}

// No frame runs between the hit and the checks, so both waking and falling asleep have to happen
// inside HandleInteraction.
TEST_F(CharacterViewTest, ANegativeTimerFallsAsleepInsideTheHitWithoutTheStep) {
    auto& character = MakeCharacter(-1, 1);
    auto asleep = Count<game::CharacterFallAsleep>();
    runner.RunFrames(1);
    character.HandleInteraction("", game::FxTarget::Head);
    EXPECT_FALSE(character.IsWokenUp());
    EXPECT_EQ(*asleep, 1);
    // With the step added the timer would read -1 + 1 = 0, so -1 shows that it was left out.
    EXPECT_FLOAT_EQ(character.Timer(), -1.0f);
}

TEST_F(CharacterViewTest, AWonCharacterStaysAwakeThroughLaterHitsUntilTheNextLevelStarts) {
    // Timer 1 and step 0 let an ordinary character sleep after 1 s, so a wait of 5 s is ample to
    // show that a won one does not.
    auto& character = MakeCharacter(1, 0);
    auto asleep = Count<game::CharacterFallAsleep>();
    runner.RunFrames(1);
    character.HandleInteraction("", game::FxTarget::Head);
    character.OnlevelWin();
    EXPECT_LT(RunUntilAsleep(character, 5), 0);
    character.HandleInteraction("", game::FxTarget::Body);
    // The later hit must not start a countdown that ends the won state's wakefulness.
    EXPECT_LT(RunUntilAsleep(character, 5), 0);
    EXPECT_EQ(*asleep, 0);
    EXPECT_TRUE(character.IsWon());

    // The next level's start makes it an ordinary sleeper again.
    character.InitializeCharacter();
    EXPECT_FALSE(character.IsWon());
    character.HandleInteraction("", game::FxTarget::Head);
    EXPECT_GT(RunUntilAsleep(character, 5), 0);
    // The single sleep comes from the hit after the restart, as the count was still zero before
    // it.
    EXPECT_EQ(*asleep, 1);
}

TEST_F(CharacterViewTest, APickableBouncingBackThroughTheSameCharacterHitsItTwice) {
    engine::PhysicsWorld world{engineInstance};
    // Awake for 30 s, far longer than both flights, so the second signal has to come from a
    // character that never slept in between.
    auto& character = MakeCharacter(30, 0);
    character.GetGameObject().AddComponent<engine::BoxCollider>();
    auto awakened = Count<game::CharacterAwakened>();

    auto ball = engine::GameObject::Create("Ball");
    ball->GetTransform().SetWorldPosition({0, 0, -3});
    auto& body = ball->AddComponent<engine::Rigidbody>();
    // Without gravity the ball keeps its height and flies straight along z.
    body.SetUseGravity(false);
    // A trigger reports the overlap without being pushed back, which lets the ball pass through
    // the box.
    ball->AddComponent<engine::SphereCollider>().SetTrigger(true);
    ball->AddComponent<game::Throwable>();
    runner.RunFrames(2);

    // Through the character and out the far side, then back the same way, as a bounce off a wall would.
    body.SetVelocity({0, 0, 6});
    // From z = -3 to 3 at 6 units a second takes about 1 s, or 50 frames; 200 frames is the upper
    // bound.
    runner.RunUntil([&] { return ball->GetTransform().WorldPosition().z > 3; }, 200);
    EXPECT_EQ(*awakened, 1);
    body.SetVelocity({0, 0, -6});
    runner.RunUntil([&] { return ball->GetTransform().WorldPosition().z < -3; }, 200);
    EXPECT_EQ(*awakened, 2);
    EXPECT_TRUE(character.IsWokenUp());
}

TEST_F(CharacterViewTest, TheFaceShowsWhetherTheCharacterIsAwake) {
    auto& character = MakeCharacter(1, 0);
    auto asleep = engine::GameObject::Create("Asleep", character.GetTransform());
    auto awake = engine::GameObject::Create("Awake", character.GetTransform());
    auto& face = character.GetGameObject().AddComponent<game::SleeperFace>();
    face.character = &character;
    face.asleepFace = &asleep->GetTransform();
    face.awakeFace = &awake->GetTransform();
    // The face is read one frame after each change of state, here and below, to give it an update
    // in which to swap the two objects.
    runner.RunFrames(1);
    EXPECT_TRUE(asleep->ActiveSelf());
    EXPECT_FALSE(awake->ActiveSelf());

    character.HandleInteraction("", game::FxTarget::Head);
    runner.RunFrames(1);
    EXPECT_FALSE(asleep->ActiveSelf());
    EXPECT_TRUE(awake->ActiveSelf());

    ASSERT_GT(RunUntilAsleep(character, 5), 0);
    runner.RunFrames(1);
    EXPECT_TRUE(asleep->ActiveSelf());
    EXPECT_FALSE(awake->ActiveSelf());
}

TEST_F(CharacterViewTest, TheAwakeRingDrainsOverTheHeadBlinksInTheLastSecondAndGoesOnceWonOrAsleep) {
    auto camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetWorldPosition({0, 1, -6});
    // The canvas has no event system here: it spans the reference resolution, as the camera does.
    camera->AddComponent<engine::Camera>().SetPixelSize({1080, 1920});
    auto& character = MakeCharacter(3, 1);
    auto headObject = engine::GameObject::Create("Head", character.GetTransform());
    auto& head = *headObject;
    head.GetTransform().SetLocalPosition({0.8f, 1.2f, 0});
    auto canvasObject = engine::GameObject::Create("AwakeTimer", character.GetTransform());
    auto& canvas = *canvasObject;
    canvas.AddComponent<engine::Canvas>();
    // The view sits on the canvas and not on the ring, so it stays active while the ring is
    // switched off and can switch it on again.
    auto& view = canvas.AddComponent<game::CharacterProgressView>();
    auto ringObject = engine::GameObject::Create("Ring", canvas.GetTransform());
    auto& ring = *ringObject;
    ring.AddComponent<engine::RectTransform>();
    auto& group = ring.AddComponent<engine::CanvasGroup>();
    view.progressView = &ring.AddComponent<engine::Slider>();
    view.fillImage =
        &engine::GameObject::Create("Fill", ring.GetTransform())->AddComponent<engine::UiImage>();
    view.characterView = &character;
    view.head = &head.GetTransform();
    ring.SetActive(false);
    runner.RunFrames(2);
    EXPECT_FALSE(ring.ActiveSelf()) << "asleep: no ring";

    character.HandleInteraction("", game::FxTarget::Head);
    runner.RunFrames(1);
    ASSERT_TRUE(ring.ActiveSelf());
    EXPECT_NEAR(view.fillImage->FillAmount(), 1.0f, 0.02f);
    // Over the head: right of the screen's centre, as the head is right of the camera's axis.
    EXPECT_GT(ring.GetComponent<engine::RectTransform>()->AnchoredPosition().x,
              canvas.GetComponent<engine::Canvas>()->Size().x / 2);
    runner.RunFrames(100);  // 2 of 4 s gone
    EXPECT_NEAR(view.fillImage->FillAmount(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f) << "steady until the last second";
    // With the 101 frames before, this makes 146 frames or 2.92 s of the 4 s, just short of the
    // last second.
    runner.RunFrames(45);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f) << "steady until the last second";
    std::vector<float> alphas;
    // At most 60 frames, 1.2 s, which covers the 1.08 s left; the loop stops early once the
    // character sleeps, so no alpha of a finished ring is collected after that.
    for (int i = 0; i < 60 && character.IsWokenUp(); ++i) {
        runner.RunFrames(1);
        alphas.push_back(group.Alpha());
    }
    // Full alpha and a value below one half must both turn up, so holding steady fails, and so
    // does staying dim throughout.
    EXPECT_NE(std::find(alphas.begin(), alphas.end(), 1.0f), alphas.end());
    EXPECT_NE(std::find_if(alphas.begin(), alphas.end(), [](float a) { return a < 0.5f; }), alphas.end())
        << "the last second blinks";
    RunUntilAsleep(character);
    runner.RunFrames(1);
    EXPECT_FALSE(ring.ActiveSelf()) << "asleep again: no ring";

    character.HandleInteraction("", game::FxTarget::Head);
    runner.RunFrames(1);
    EXPECT_TRUE(ring.ActiveSelf());
    // A won character stays awake, so the ring has to go because of the win and not because of
    // sleep.
    character.OnlevelWin();
    runner.RunFrames(1);
    EXPECT_FALSE(ring.ActiveSelf()) << "won: the timer no longer matters";
}

// The expected stars fit throws per sleeper: up to 1 gives three, up to 2 gives two, more gives
// one. So 3 throws for 2 sleepers (1.5) earn two stars and 12 for 5 (2.4) earn one. With no
// sleepers the results match those for one sleeper: 0 throws give three stars and 2 give two.
TEST(LevelResultViewTest, StarsFollowTheThrowsPerSleeper) {
    const struct {
        int throws;
        int sleepers;
        int stars;
    } cases[] = {{1, 1, 3}, {2, 2, 3}, {3, 2, 2}, {4, 2, 2}, {5, 2, 1}, {0, 0, 3}, {2, 0, 2}, {12, 5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(game::LevelResultView::StarsFor(c.throws, c.sleepers), c.stars)
            << c.throws << " / " << c.sleepers;
}

}  // namespace
