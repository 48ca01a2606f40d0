#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/Sounds/BindGameSounds.h"
#include "framework/Sounds/GameSounds.h"
#include "framework/Sounds/ISounds.h"
#include "framework/Sounds/SoundComponents.h"
#include "framework/Sounds/SoundModule.h"
#include "framework/Ui.Shared/SlideOutRectangle.h"
#include "framework/Ui.Shared/UiSharedContent.h"
#include "framework/Ui/UiFader.h"
#include "framework/Ui/detail/UiTweens.h"
#include "framework/Utils/UtilsContent.h"
#include "game/Gameplay/GameplayContent.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/ILevelViewProvider.h"
#include "game/LevelBased/ILevelProvider.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/Windows/GameWindow.h"
#include "game/LevelBased/Windows/HomeWindow.h"
#include "game/LevelBased/Windows/LevelCompletedWindow.h"
#include "game/LevelBased/Windows/LevelFailedWindow.h"
#include "game/LevelBased/Windows/LevelWindowsContent.h"
#include "game/LevelBased/Windows/WindowCommands.h"
#include "tests/framework/Ui/UiTestWorld.h"

namespace {

// BindGameSounds takes a type as its argument; this one adds nothing to the base.
class PlainGameSounds final : public corvela::GameSounds {};

/// The game window's heads-up pieces read the level number and the level view: the first level, no area.
class FirstLevel final : public game::ILevelProvider {
public:
    // The tests lean on this number: the home window shows "Level 1" and the completed card counts
    // up to 1.
    int CurrentLevelNumber() const override { return 1; }
    std::shared_ptr<game::Level> CurrentLevel() const override { return nullptr; }
    void MoveToNext() override {}
    void MoveTo(int) override {}
    std::shared_ptr<game::Level> GetLevelByNumber(int) override { return nullptr; }
};
class NoLevelView final : public game::ILevelViewProvider {
public:
    game::DrowselLevelView* GetDrowselLevelView() const override { return nullptr; }
    void FindLevelView() override {}
};

// The counters start at zero for each test because the framework builds a new fixture for every
// one. Tests that loop over cases and reuse a counter have to reset it themselves.
class LevelWindows : public ::testing::Test {
public:
    void SetUp() override {
        corvela::RegisterUiSharedContent(world.registry);
        game::RegisterLevelWindows(world.registry);
        game::RegisterGameplayContent(world.registry);
        corvela::RegisterUtilsContent(world.registry);
        // The instantiations share one member function type, so their addresses fit in one list
        // and are called in turn on the bus. This happens before the world starts and before the
        // subscriptions below.
        for (auto declare : {&engine::SignalBus::DeclareSignal<game::LevelStarted>,
                             &engine::SignalBus::DeclareSignal<game::LevelCompleted>,
                             &engine::SignalBus::DeclareSignal<game::LevelFailed>,
                             &engine::SignalBus::DeclareSignal<game::LevelRestarting>,
                             &engine::SignalBus::DeclareSignal<game::LevelEnding>,
                             &engine::SignalBus::DeclareSignal<game::CharacterAwakened>,
                             &engine::SignalBus::DeclareSignal<game::CharacterFallAsleep>})
            (world.bus.get()->*declare)();
        // The bindings are made inside the start callback, where the container is available.
        world.Start([this](engine::di::Container& c) {
            InstallSounds(c);
            c.Bind<game::ILevelProvider>().FromInstance(std::make_shared<FirstLevel>());
            c.Bind<game::ILevelViewProvider>().FromInstance(std::make_shared<NoLevelView>());
        });
        // The returned handles are stored in the fixture so that the counting lasts for the whole
        // test.
        subscriptions.push_back(
            world.bus->SubscribeScoped<game::LevelStarted>([this](const auto&) { ++started; }));
        subscriptions.push_back(
            world.bus->SubscribeScoped<game::LevelCompleted>([this](const auto&) { ++completed; }));
        subscriptions.push_back(
            world.bus->SubscribeScoped<game::LevelFailed>([this](const auto&) { ++failed; }));
    }

    // Creates the command through the container, so its dependencies are injected, and executes it
    // to the end on the spot. A failed assertion leaves only this helper, not the calling test.
    template <class TCommand>
    void Run() {
        auto task = world.container->Instantiate<TCommand>()->Execute();
        ASSERT_TRUE(task.IsCompleted());  // window commands never wait
        task.Result();
    }

    /// The windows' buttons tap and their toggles flip the sound switches: the sound module joins the world.
    void InstallSounds(engine::di::Container& c) {
        // The world has a temporary content folder of its own, so the packaged sound files are
        // copied in before the module is installed. Without the recursive option, nested folders
        // would be left out.
        for (const char* folder : {"Settings", "Sounds"})
            std::filesystem::copy(testing_support::ResourcesDir() / folder, world.content.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::copy(testing_support::ResourcesDir() / "Sounds.json",
                              world.content.Path() / "Sounds.json");
        corvela::RegisterSoundComponents(world.registry);
        auto recorder = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move: ownership passes to the audio system, and the tests still need to
        // see which clips were played.
        audioBackend = recorder.get();
        auto audio = std::make_shared<engine::AudioSystem>(std::move(recorder));
        // The callback captures the shared pointer, so the audio system stays alive as long as the
        // callback does. It advances with unscaled time, so the game's time scale does not affect
        // it.
        audioFrames = world.engineInstance.GetLoop().Add(engine::LoopPhase::Input, [audio, this] {
            audio->Update(world.engineInstance.GetTime().UnscaledDeltaTime());
        });
        c.BindInstance(audio);
        c.Bind<engine::IHaptics>().FromInstance(std::make_shared<engine::RecordingHaptics>());
        // The same object the tests read, so a flipped switch can be checked through its stored
        // key.
        c.BindInstance(preferences);
        corvela::SoundModule module;
        // The module is made by hand rather than by the container, so its members have to be
        // injected before it installs anything.
        module.InjectMembers(c);
        module.InstallBindings();
        corvela::BindGameSounds<PlainGameSounds>(c);
    }

    // Declared first, so it outlives the subscriptions below, which are destroyed before the bus
    // and the loop they belong to.
    ui_test::UiWorld world;
    // Has to stand before preferences, whose initialiser uses its path.
    testing_support::TempDir data;
    std::shared_ptr<engine::Preferences> preferences =
        std::make_shared<engine::Preferences>(data.Path() / "prefs.json");
    // Not owned: valid only while the audio system that took the backend lives.
    engine::NullAudioBackend* audioBackend = nullptr;
    engine::Subscription audioFrames;
    std::vector<engine::Subscription> subscriptions;
    int started = 0, completed = 0, failed = 0;
};

TEST_F(LevelWindows, CreationOpensOneWindowAndDestructionClosesTheOpenOne) {
    Run<game::WindowDestructionWrapper<game::GameWindow>>();  // none open: nothing happens
    Run<game::WindowCreationWrapper<game::GameWindow>>();
    // The second creation finds a window open and must add no other, hence the count of one.
    Run<game::WindowCreationWrapper<game::GameWindow>>();
    auto windows = world.builder->CurrentWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto game = std::dynamic_pointer_cast<game::GameWindow>(windows.front());
    ASSERT_NE(game, nullptr);

    Run<game::WindowDestructionWrapper<game::GameWindow>>();
    // Closing and being destroyed are two stages. The builder stops counting the window at once,
    // while the object remains until its fade is over.
    EXPECT_TRUE(game->IsClosing());
    EXPECT_FALSE(world.builder->IsAnyWindowsOpened());
    // Comes while the window is still fading, and must leave that closing to finish as usual.
    Run<game::WindowDestructionWrapper<game::GameWindow>>();
    world.RunSeconds(0.5);
    EXPECT_TRUE(game->IsDestroyed());
}

TEST_F(LevelWindows, ASecondPressDuringTheFadeFiresNoSecondSignal) {
    struct Case {
        const char* button;
        // A pointer to a data member, so each row can name the fixture counter its button is
        // expected to raise.
        int LevelWindows::*signal;
        std::function<std::shared_ptr<corvela::Window>(corvela::UiBuilder&)> open;
    };
    const std::vector<Case> cases{
        {"Panel/NextButton", &LevelWindows::completed,
         [](corvela::UiBuilder& b) { return b.CreateWindow<game::LevelCompletedWindow>(); }},
        {"Panel/RestartButton", &LevelWindows::failed,
         [](corvela::UiBuilder& b) { return b.CreateWindow<game::LevelFailedWindow>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto window = c.open(*world.builder);
        // Lets the opening finish, so that the tap meets a window at rest.
        world.RunSeconds(0.5);
        auto* button = window->GetGameObject().Find(c.button);
        ASSERT_NE(button, nullptr);
        world.Tap(*button);
        EXPECT_EQ(this->*c.signal, 1);
        // Stops the test if the window is already gone: the second tap would otherwise use a
        // button that no longer exists.
        ASSERT_FALSE(window->IsDestroyed());  // still fading out
        world.Tap(*button);
        world.RunSeconds(0.5);
        EXPECT_EQ(this->*c.signal, 1);
        EXPECT_TRUE(window->IsDestroyed());
    }
    // Neither card starts a level itself; each fires only its own result.
    EXPECT_EQ(started, 0);
}

// A hurried player's double tap can land both presses and releases in one frame: the window's button takes
// the first and ignores the rest, so the flow moves on once (one level further, one restart).
TEST_F(LevelWindows, ADoubleTapInOneFrameRunsTheButtonOnce) {
    world.bus->DeclareSignal<game::LevelRestarting>();
    int restarts = 0;
    auto counting = world.bus->SubscribeScoped<game::LevelRestarting>([&](const auto&) { ++restarts; });
    struct Case {
        const char* button;
        // A plain pointer rather than a member pointer, because the restart count is a local
        // variable and the other two belong to the fixture.
        int* count;
        std::function<std::shared_ptr<corvela::Window>(corvela::UiBuilder&)> open;
    };
    const std::vector<Case> cases{
        {"Panel/NextButton", &completed,
         [](corvela::UiBuilder& b) { return b.CreateWindow<game::LevelCompletedWindow>(); }},
        {"Panel/RestartButton", &failed,
         [](corvela::UiBuilder& b) { return b.CreateWindow<game::LevelFailedWindow>(); }},
        {"TopBar/RestartButton", &restarts,
         [](corvela::UiBuilder& b) { return b.CreateWindow<game::GameWindow>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto window = c.open(*world.builder);
        world.RunSeconds(0.5);
        auto* button = window->GetGameObject().Find(c.button);
        ASSERT_NE(button, nullptr);
        const auto centre = button->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        // Down, up, down, up are all queued before a frame runs, so the single frame below handles
        // both taps together.
        for (int tap = 0; tap < 2; ++tap) {
            world.events->InjectPointerDown(centre);
            world.events->InjectPointerUp(centre);
        }
        world.runner.RunFrames(1);
        EXPECT_EQ(*c.count, 1);
        world.RunSeconds(0.5);
        // Checked again after the wait, in case the ignored tap took effect late.
        EXPECT_EQ(*c.count, 1);
        // A window that its button did not close, as with a restart in the game window, is closed
        // here so that it does not lie over the next case.
        if (!window->IsDestroyed()) window->Close();
        world.RunSeconds(0.5);
    }
    EXPECT_EQ(started, 0);
}

TEST_F(LevelWindows, TheCompletedCardCountsUpToTheLevelReached) {
    auto window = world.builder->CreateWindow<game::LevelCompletedWindow>();
    auto* number = window->GetGameObject().Find("Panel/Level/Number");
    ASSERT_NE(number, nullptr);
    auto* label = number->GetComponent<engine::Text>();
    // The label starts at zero and changes over time, so the text is read once before any time
    // passes and again after a second.
    EXPECT_EQ(label->GetText(), "0");
    world.RunSeconds(1.0);
    EXPECT_EQ(label->GetText(), "1");
    EXPECT_EQ(window->GetGameObject().Find("Panel/Level/Word")->GetComponent<engine::Text>()->GetText(),
              "Level");
}

TEST_F(LevelWindows, ClosingHomeFiresLevelStartedBeforeItsFadeOutWhateverClosesIt) {
    const std::vector<std::pair<const char*, std::function<void(LevelWindows&)>>> closers{
        {"a tap anywhere",
         [](LevelWindows& t) {
             // A spot away from the settings button, so the tap counts as one on the screen
             // itself.
             t.world.TapAt({540.0f, 1100.0f});
         }},
        {"the flow's destruction command",
         [](LevelWindows& t) { t.Run<game::WindowDestructionWrapper<game::HomeWindow>>(); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        // Both closers run in the same fixture, so the count of the previous round has to go.
        started = 0;
        Run<game::WindowCreationWrapper<game::HomeWindow>>();
        auto home = world.builder->FindWindow<game::HomeWindow>();
        ASSERT_NE(home, nullptr);
        world.RunSeconds(0.5);
        auto& tweens = corvela::detail::UiTweens::Of(world.engineInstance);
        // Starts as true so that a signal that does not arrive fails the check below instead of
        // passing it.
        bool fadingWhenStarted = true;
        // Runs while the signal is being sent and looks at the fader at that very moment. It is
        // local to the round because it refers to this round's window.
        auto probe = world.bus->SubscribeScoped<game::LevelStarted>(
            [&](const auto&) { fadingWhenStarted = tweens.IsTweening(home->Fader()); });
        close(*this);
        EXPECT_EQ(started, 1);
        EXPECT_FALSE(fadingWhenStarted);
        world.RunSeconds(0.5);
        EXPECT_TRUE(home->IsDestroyed());
        // The end of the fade must not fire the signal a second time.
        EXPECT_EQ(started, 1);
    }
}

TEST_F(LevelWindows, TemplatesSpeakShortWordsWithThumbSizedButtons) {
    struct Case {
        std::function<std::shared_ptr<corvela::Window>(corvela::UiBuilder&)> open;
        // Words that must be among the texts of the window; other texts are allowed.
        std::vector<std::string> words;
    };
    const std::vector<Case> cases{
        {[](corvela::UiBuilder& b) { return b.CreateWindow<game::HomeWindow>(); },
         {"Drowsel", "Tap to play", "Level 1"}},
        {[](corvela::UiBuilder& b) { return b.CreateWindow<game::GameWindow>(); }, {"Tutorial"}},
        {[](corvela::UiBuilder& b) { return b.CreateWindow<game::LevelCompletedWindow>(); }, {"Next"}},
        {[](corvela::UiBuilder& b) { return b.CreateWindow<game::LevelFailedWindow>(); }, {"Restart"}},
    };
    for (const auto& c : cases) {
        auto window = c.open(*world.builder);
        SCOPED_TRACE(window->Describe());
        world.RunSeconds(0.5);
        auto& object = window->GetGameObject();
        std::vector<std::string> shown;
        for (auto* text : object.GetComponentsInChildren<engine::Text>()) shown.push_back(text->GetText());
        for (const auto& word : c.words)
            EXPECT_NE(std::find(shown.begin(), shown.end(), word), shown.end()) << word;
        for (auto* button : object.GetComponentsInChildren<engine::Button>()) {
            // Both sides are checked, so a button that is wide but flat fails as well.
            const auto size = button->GetComponent<engine::RectTransform>()->Size();
            EXPECT_GE(size.x, 120.0f) << button->GetGameObject().Name();
            EXPECT_GE(size.y, 120.0f) << button->GetGameObject().Name();
        }
        // Closed and given time to go, so that the next window is measured on its own.
        window->Close();
        world.RunSeconds(0.5);
    }
    EXPECT_FALSE(world.log->Contains("has no action"));
}

TEST_F(LevelWindows, TheGameWindowTakesThePointerOnlyOnItsRestartButtonWhichRestartsOncePerPress) {
    world.bus->DeclareSignal<game::LevelRestarting>();
    int restarts = 0;
    auto counting = world.bus->SubscribeScoped<game::LevelRestarting>([&](const auto&) { ++restarts; });
    Run<game::WindowCreationWrapper<game::GameWindow>>();
    world.RunSeconds(0.5);
    auto window = world.builder->FindWindow<game::GameWindow>();
    ASSERT_NE(window, nullptr);
    auto* restart = window->GetGameObject().Find("TopBar/RestartButton");
    ASSERT_NE(restart, nullptr);
    // Every other point of the screen goes on to the game, so any swipe can throw.
    const glm::vec2 screen = world.events->ScreenSize();
    // Samples the screen on a grid from 10 in steps of 40. A control 120 wide and high, the least
    // the buttons may measure, is met by three columns and three rows, so none of that size slips
    // between the points.
    for (float x = 10.0f; x < screen.x; x += 40.0f) {
        for (float y = 10.0f; y < screen.y; y += 40.0f) {
            const auto hit = world.events->Raycast({x, y});
            // No hit means that the interface leaves the point to the game, which is what is
            // wanted outside the button.
            if (!hit) continue;
            EXPECT_TRUE(hit->graphic->GetGameObject().IsChildOf(*restart))
                << hit->graphic->GetGameObject().Name() << " takes the pointer at (" << x << ", " << y << ")";
        }
    }
    world.Tap(*restart);
    EXPECT_EQ(restarts, 1);
    // Restarting sends its own signal and none of the three counted by the fixture.
    EXPECT_EQ(started + completed + failed, 0);
}

TEST_F(LevelWindows, HomeSwitchesFlipTheirSettingWithoutStartingTheLevel) {
    Run<game::WindowCreationWrapper<game::HomeWindow>>();
    auto home = world.builder->FindWindow<game::HomeWindow>();
    ASSERT_NE(home, nullptr);
    world.RunSeconds(0.5);
    auto* drawerObject = home->GetGameObject().Find("SettingsDrawer");
    ASSERT_NE(drawerObject, nullptr);
    auto* drawer = drawerObject->GetComponent<corvela::SlideOutRectangle>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_FALSE(drawer->IsCurrentlyOut());
    // Looks at the middle of the closed drawer: either nothing is there or something that is not
    // part of the drawer.
    const auto hit =
        world.events->Raycast(drawerObject->GetComponent<engine::RectTransform>()->ScreenRect().Center());
    EXPECT_TRUE(!hit || !hit->graphic->GetGameObject().IsChildOf(*drawerObject))
        << "the switches wait off screen";
    // The switches can be tapped only after the drawer has slid out, hence the wait that follows.
    world.Tap(*home->GetGameObject().Find("SettingsButton"));
    world.RunSeconds(0.5);
    EXPECT_TRUE(drawer->IsCurrentlyOut());
    auto sounds = world.container->Resolve<corvela::ISounds>();
    struct Case {
        const char* toggle;
        const char* key;
    };
    for (const Case& c :
         {Case{"SettingsDrawer/Body/Music", "local:music"}, Case{"SettingsDrawer/Body/Sound", "local:sound"},
          Case{"SettingsDrawer/Body/Vibration", "local:vibrations"}}) {
        SCOPED_TRACE(c.toggle);
        auto* object = home->GetGameObject().Find(c.toggle);
        ASSERT_NE(object, nullptr);
        auto* toggle = object->GetComponent<engine::Toggle>();
        ASSERT_NE(toggle, nullptr);
        // The toggle is the reverse of its setting: off goes with a stored "True", and the tap
        // turns it on and stores "False".
        EXPECT_FALSE(toggle->IsOn()) << "shown undimmed while the switch is on";
        // The empty default makes a key that was not stored fail here.
        EXPECT_EQ(preferences->Get(c.key, ""), "True");
        // Drops the clips of earlier taps, the settings button's among them, so that only this
        // toggle's own sound is counted.
        audioBackend->Clear();
        // Read before the tap, because the sound row changes it. Music and sound are tapped with
        // effects on and play one clip each; vibration comes after effects went off and plays
        // none.
        const bool audible = sounds->SoundsEnabled();
        world.Tap(*object);
        world.runner.RunFrames(2);
        EXPECT_TRUE(toggle->IsOn());
        // The toggle taps while effects are on (turning effects off, the tap starts before the switch flips).
        EXPECT_EQ(audioBackend->PlayedClips().size(), audible ? 1u : 0u);
        EXPECT_EQ(preferences->Get(c.key, ""), "False");
    }
    EXPECT_FALSE(sounds->MusicEnabled());
    EXPECT_FALSE(sounds->SoundsEnabled());
    EXPECT_EQ(started, 0) << "a switch is not the play control";

    // Flips the switch back, to show that it works in both directions.
    world.Tap(*home->GetGameObject().Find("SettingsDrawer/Body/Sound"));
    EXPECT_TRUE(sounds->SoundsEnabled());
    EXPECT_EQ(started, 0);

    // With the switches out, a tap beside them puts them away; the next one plays.
    world.TapAt({540.0f, 1100.0f});
    // That tap was spent on putting the drawer away, so the level has not started.
    EXPECT_EQ(started, 0);
    // Without this wait the next tap would come while the drawer is still sliding.
    world.RunSeconds(0.5);
    EXPECT_FALSE(drawer->IsCurrentlyOut());
    world.TapAt({540.0f, 1100.0f});
    EXPECT_EQ(started, 1);
}

}  // namespace
