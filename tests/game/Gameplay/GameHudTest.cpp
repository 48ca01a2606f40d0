/*
 * Checks the parts of the game screen that follow play: the row of check marks, the colour of a
 * character's progress, the level label and the restart button. The mark tests hit real characters
 * and let their signals reach the bar, with a wake of 1 s so that sleep comes within a test. The
 * label and button are built inactive under a canvas, injected and then activated, and the button
 * is pressed through the UI's event system. Level endings are fired by hand on the bus to see that
 * later input no longer has an effect.
 */
#include <string>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/GameplayContent.h"
#include "game/Gameplay/detail/CharacterProgressView.h"
#include "game/Gameplay/detail/GameLevelNumberDisplayer.h"
#include "game/Gameplay/detail/LevelProgressBar.h"
#include "game/Gameplay/detail/RestartButton.h"
#include "game/LevelBased/ILevelProvider.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Answers with a number that the tests change directly; there is no level object behind it, so
// both level getters return null.
class FixedLevel final : public game::ILevelProvider {
public:
    int CurrentLevelNumber() const override { return number; }
    std::shared_ptr<game::Level> CurrentLevel() const override { return nullptr; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    std::shared_ptr<game::Level> GetLevelByNumber(int) override { return nullptr; }
    int number = 1;
};

/// The packaged check-mark template, characters that stay awake one second per hit, and a level view.
class LevelProgressBarTest : public gameplay_tests::GameplayFixture {
protected:
    // The component types are registered and the instantiator and view provider bound before a
    // test can make a bar, which is built from a packaged template. The timer of 1 s with no step
    // sets how long one hit lasts.
    void SetUp() override {
        GameplayFixture::SetUp();
        engine::RegisterUiComponents(registry);
        game::RegisterGameplayContent(registry);
        container.BindInstance(std::make_shared<engine::Instantiator>(resources, registry));
        container.BindInstance<game::ILevelViewProvider>(views);
        configs->CharacterTimerConfig.CharacterAwakeTimer = 1.0f;
        configs->CharacterTimerConfig.TimerStepIncrease = 0.0f;
        view = &Make<game::DrowselLevelView>("Area");
        views->view = view;
    }

    // Call this before MakeBar: the bar's marks are expected to match the characters in the view
    // at that time.
    void AddCharacters(int n) {
        for (int i = 0; i < n; ++i) {
            auto& c = Make<game::CharacterView>("Sleeper_" + std::to_string(i + 1), &view->GetTransform());
            c.InitializeCharacter();
            view->Characters.push_back(&c);
        }
    }
    // The frame gives the new bar the chance to build its marks before they are read.
    game::LevelProgressBar& MakeBar() {
        auto& bar = Make<game::LevelProgressBar>("Bar");
        runner.RunFrames(1);
        return bar;
    }
    /// "x" per ticked mark, "_" per empty one, in creation order.
    static std::string Marks(const game::LevelProgressBar& bar) {
        std::string out;
        for (auto* mark : bar.CheckMarks()) {
            // A mark counts as shown when the done icon is on and the undone one off. The state is
            // compared with it on each read, so icons that lag behind the state fail too.
            const bool shown = mark->DoneIcon->ActiveSelf() && !mark->UndoneIcon->ActiveSelf();
            EXPECT_EQ(shown, mark->IsDone()) << "icons and state disagree on mark " << mark->Id;
            out += mark->IsDone() ? 'x' : '_';
        }
        return out;
    }
    void Hit(int character) {
        view->Characters[static_cast<size_t>(character)]->HandleInteraction("", game::FxTarget::Body);
    }

    // Resources and registry are passed by SetUp to an instantiator held in the container.
    engine::Resources resources{testing_support::ResourcesDir()};
    engine::ComponentRegistry registry;
    std::shared_ptr<gameplay_tests::FixedViewProvider> views =
        std::make_shared<gameplay_tests::FixedViewProvider>();
    game::DrowselLevelView* view = nullptr;
};

TEST_F(LevelProgressBarTest, MarksFillFromTheFirstByTheNumberAwakeWhicheverTheyAre) {
    AddCharacters(3);
    auto& bar = MakeBar();
    ASSERT_EQ(bar.CheckMarks().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar.CheckMarks()[static_cast<size_t>(i)]->Id, i);
    EXPECT_EQ(Marks(bar), "___");

    Hit(2);  // the last character: still the first mark
    runner.RunFrames(1);
    EXPECT_EQ(Marks(bar), "x__");
    runner.RunFrames(25);  // 0.5 s
    Hit(0);
    runner.RunFrames(1);
    EXPECT_EQ(Marks(bar), "xx_");
    // The first hit is now 57 frames old, 1.14 s, and has run out; the second is 31 frames old,
    // 0.62 s, and has not. One character is awake, so the first mark stays ticked although another
    // character caused it.
    runner.RunFrames(30);  // the first hit ran out, the second did not
    EXPECT_EQ(Marks(bar), "x__");
}

TEST_F(LevelProgressBarTest, ARepeatedHitLeavesTheMarksAsTheyWereAndPopsNothingAgain) {
    AddCharacters(2);
    auto& bar = MakeBar();
    Hit(0);
    runner.RunFrames(1);
    auto& tick = bar.CheckMarks()[0]->DoneIcon->GetTransform();
    EXPECT_LT(tick.LocalScale().x, 1.0f);  // the fill pops in from small
    // 0.6 s is enough for the pop to finish while the character, awake for 1 s, has not yet dozed
    // off. The next hit therefore meets a settled mark.
    runner.RunFrames(30);
    ASSERT_NEAR(tick.LocalScale().x, 1.0f, 1e-3f);
    auto awakened = Count<game::CharacterAwakened>();
    Hit(0);
    runner.RunFrames(1);
    // The signal does go out for a character already awake, so it is the bar that must notice that
    // the number awake has not changed.
    EXPECT_EQ(*awakened, 1);
    EXPECT_EQ(Marks(bar), "x_");
    EXPECT_NEAR(tick.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_FALSE(engine::IsTweening(*bar.CheckMarks()[0]->DoneIcon));
}

TEST_F(LevelProgressBarTest, AfterLevelEndingThereAreNoMarksAndLaterSignalsChangeNothing) {
    AddCharacters(3);
    auto& bar = MakeBar();
    Hit(0);
    auto* parent = &bar.GetGameObject();
    bus->Fire(game::LevelEnding{});
    // A frame passes before the children are counted, so that the removed marks are gone from the
    // parent.
    runner.RunFrames(1);
    EXPECT_TRUE(bar.CheckMarks().empty());
    EXPECT_EQ(parent->ChildCount(), 0u);
    Hit(1);
    bus->Fire(game::CharacterFallAsleep{});
    // 1.2 s also lets the hit characters fall asleep on their own, so their real signals arrive
    // after the ending along with the one fired by hand.
    runner.RunFrames(60);
    EXPECT_TRUE(bar.CheckMarks().empty());
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(LevelProgressBarTest, ALevelWithoutCharactersShowsNoMarks) {
    const std::vector<std::pair<const char*, bool>> cases{{"a view without characters", true},
                                                          {"no level view at all", false}};
    for (const auto& [name, withView] : cases) {
        SCOPED_TRACE(name);
        // The provider is changed before the bar is made, so the bar meets the missing view while
        // it builds its marks.
        views->view = withView ? view : nullptr;
        auto& bar = MakeBar();
        EXPECT_TRUE(bar.CheckMarks().empty());
        // A waking signal with no marks to tick must be harmless as well.
        bus->Fire(game::CharacterAwakened{});
        EXPECT_TRUE(bar.CheckMarks().empty());
    }
}

TEST(CharacterProgressViewTest, TheFillRunsFromRedToGreenByTheSlidersShare) {
    // The engine has to exist before the first game object is created.
    engine::Engine engineInstance;
    auto object = engine::GameObject::Create("Progress");
    auto& view = object->AddComponent<game::CharacterProgressView>();
    view.progressView = &object->AddComponent<engine::Slider>();
    view.fillImage =
        &engine::GameObject::Create("Fill", object->GetTransform())->AddComponent<engine::UiImage>();
    view.OnProgressMaxValueChanged(4.0f);
    // The share is the value over the maximum of 4, green takes the share and red the rest: 1 / 4
    // = 0.25 gives red 0.75 and green 0.25.
    const std::vector<std::pair<float, glm::vec4>> cases{
        {0.0f, {1, 0, 0, 1}}, {1.0f, {0.75f, 0.25f, 0, 1}}, {4.0f, {0, 1, 0, 1}}};
    for (const auto& [value, colour] : cases) {
        view.OnCharacterProgressChanged(value);
        view.OnValueChanged();
        EXPECT_EQ(view.progressView->Value(), value);
        EXPECT_EQ(view.fillImage->Colour(), colour) << value;
    }
    view.OnProgressMaxValueChanged(0.0f);  // nothing to show: empty, not a division by zero
    view.OnValueChanged();
    EXPECT_EQ(view.fillImage->Colour(), glm::vec4(1, 0, 0, 1));
}

class GameHudTest : public gameplay_tests::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        bus->DeclareSignal<game::LevelRestarting>();
        container.BindInstance<game::ILevelProvider>(levels);
        canvas = engine::GameObject::Create("Hud");
        canvas->AddComponent<engine::Canvas>();
    }
    /// A full press and release on `object` through the UI's event system.
    void Tap(engine::GameObject& object) {
        auto& events = engine::EventSystem::Get(engineInstance);
        const glm::vec2 at = object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
        events.InjectPointerDown(at);
        runner.RunFrames(1);
        events.InjectPointerUp(at);
        runner.RunFrames(1);
    }

    std::shared_ptr<FixedLevel> levels = std::make_shared<FixedLevel>();
    std::shared_ptr<engine::GameObject> canvas;
};

TEST_F(GameHudTest, TheLabelNamesTheFirstLevelTutorialAndTheOthersByNumber) {
    const std::vector<std::pair<int, std::string>> cases{{1, "Tutorial"}, {2, "Level 2"}, {7, "Level 7"}};
    for (const auto& [number, expected] : cases) {
        levels->number = number;
        auto label = engine::GameObject::Create("Level", canvas->GetTransform());
        auto& text = label->AddComponent<engine::Text>();
        // None of the expected texts is "Level 1", so a label that was left alone fails in each
        // case.
        text.SetText("Level 1");
        label->SetActive(false);
        container.Inject(label->AddComponent<game::GameLevelNumberDisplayer>());
        label->SetActive(true);
        runner.RunFrames(1);
        EXPECT_EQ(text.GetText(), expected);
    }
}

TEST_F(GameHudTest, EachClickFiresOneRestartUntilTheLevelEnds) {
    auto object = engine::GameObject::Create("RestartButton", canvas->GetTransform());
    object->SetActive(false);
    // Gives the button an area on screen; Tap aims at its centre.
    object->AddComponent<engine::RectTransform>().SetSizeDelta({136, 136});
    object->AddComponent<engine::UiImage>().SetShape(engine::ImageShape::Circle);
    object->AddComponent<engine::Button>();
    container.Inject(object->AddComponent<game::RestartButton>());
    object->SetActive(true);
    runner.RunFrames(1);
    auto restarts = Count<game::LevelRestarting>();

    Tap(*object);
    EXPECT_EQ(*restarts, 1);
    Tap(*object);
    EXPECT_EQ(*restarts, 2);
    // Once the level is ending (a restart's own LevelEnding, a completion's wait) a press starts nothing.
    bus->Fire(game::LevelEnding{});
    Tap(*object);
    EXPECT_EQ(*restarts, 2);

    engine::Object::Destroy(*object);
    runner.RunFrames(1);
    // The button was destroyed a frame earlier, so a subscription it left behind would now call
    // into a dead object.
    bus->Fire(game::LevelEnding{});  // nothing left subscribed
}

}  // namespace
