#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Ui/detail/UiTweens.h"
#include "framework/Ui/UiFader.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/Windows/GameWindow.h"
#include "game/LevelBased/Windows/HomeWindow.h"
#include "game/LevelBased/Windows/LevelCompletedWindow.h"
#include "game/LevelBased/Windows/LevelFailedWindow.h"
#include "game/LevelBased/Windows/LevelWindowsContent.h"
#include "game/LevelBased/Windows/WindowCommands.h"
#include "tests/framework/Ui/UiTestWorld.h"

namespace {

class LevelWindows : public ::testing::Test {
public:
    void SetUp() override {
        game::RegisterLevelWindows(world.registry);
        for (auto declare : {&engine::SignalBus::DeclareSignal<game::LevelStarted>,
                             &engine::SignalBus::DeclareSignal<game::LevelCompleted>,
                             &engine::SignalBus::DeclareSignal<game::LevelFailed>})
            (world.bus.get()->*declare)();
        world.Start();
        subscriptions.push_back(world.bus->SubscribeScoped<game::LevelStarted>([this](const auto&) { ++started; }));
        subscriptions.push_back(world.bus->SubscribeScoped<game::LevelCompleted>([this](const auto&) { ++completed; }));
        subscriptions.push_back(world.bus->SubscribeScoped<game::LevelFailed>([this](const auto&) { ++failed; }));
    }

    template <class TCommand>
    void Run() {
        auto task = world.container->Instantiate<TCommand>()->Execute();
        ASSERT_TRUE(task.IsCompleted());  // window commands never wait
        task.Result();
    }

    ui_test::UiWorld world;
    std::vector<engine::ScopedSubscription> subscriptions;
    int started = 0, completed = 0, failed = 0;
};

TEST_F(LevelWindows, CreationOpensOneWindowAndDestructionClosesTheOpenOne) {
    Run<game::WindowDestructionWrapper<game::GameWindow>>();  // none open: nothing happens
    Run<game::WindowCreationWrapper<game::GameWindow>>();
    Run<game::WindowCreationWrapper<game::GameWindow>>();
    auto windows = world.builder->CurrentWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto game = std::dynamic_pointer_cast<game::GameWindow>(windows.front());
    ASSERT_NE(game, nullptr);

    Run<game::WindowDestructionWrapper<game::GameWindow>>();
    EXPECT_TRUE(game->IsClosing());
    EXPECT_FALSE(world.builder->IsAnyWindowsOpened());
    Run<game::WindowDestructionWrapper<game::GameWindow>>();
    world.RunSeconds(0.5);
    EXPECT_TRUE(game->IsDestroyed());
}

TEST_F(LevelWindows, ASecondPressDuringTheFadeFiresNoSecondSignal) {
    struct Case {
        const char* button;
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
        world.RunSeconds(0.5);
        auto* button = window->GetGameObject().Find(c.button);
        ASSERT_NE(button, nullptr);
        world.Tap(*button);
        EXPECT_EQ(this->*c.signal, 1);
        ASSERT_FALSE(window->IsDestroyed());  // still fading out
        world.Tap(*button);
        world.RunSeconds(0.5);
        EXPECT_EQ(this->*c.signal, 1);
        EXPECT_TRUE(window->IsDestroyed());
    }
    EXPECT_EQ(started, 0);
}

TEST_F(LevelWindows, ClosingHomeFiresLevelStartedBeforeItsFadeOutWhateverClosesIt) {
    const std::vector<std::pair<const char*, std::function<void(LevelWindows&)>>> closers{
        {"a tap anywhere", [](LevelWindows& t) { t.world.TapAt({540.0f, 1100.0f}); }},
        {"the flow's destruction command", [](LevelWindows& t) { t.Run<game::WindowDestructionWrapper<game::HomeWindow>>(); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        started = 0;
        Run<game::WindowCreationWrapper<game::HomeWindow>>();
        auto home = world.builder->FindWindow<game::HomeWindow>();
        ASSERT_NE(home, nullptr);
        world.RunSeconds(0.5);
        auto& tweens = corvela::detail::UiTweens::Of(world.engineInstance);
        bool fadingWhenStarted = true;
        auto probe = world.bus->SubscribeScoped<game::LevelStarted>(
            [&](const auto&) { fadingWhenStarted = tweens.IsTweening(home->Fader()); });
        close(*this);
        EXPECT_EQ(started, 1);
        EXPECT_FALSE(fadingWhenStarted);
        world.RunSeconds(0.5);
        EXPECT_TRUE(home->IsDestroyed());
        EXPECT_EQ(started, 1);
    }
}

TEST_F(LevelWindows, TemplatesSpeakShortWordsWithThumbSizedButtons) {
    struct Case {
        std::function<std::shared_ptr<corvela::Window>(corvela::UiBuilder&)> open;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases{
        {[](corvela::UiBuilder& b) { return b.CreateWindow<game::HomeWindow>(); }, {"Drowsel", "Tap to play", "Level 1"}},
        {[](corvela::UiBuilder& b) { return b.CreateWindow<game::GameWindow>(); }, {"Level 1"}},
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
        for (const auto& word : c.words) EXPECT_NE(std::find(shown.begin(), shown.end(), word), shown.end()) << word;
        for (auto* button : object.GetComponentsInChildren<engine::Button>()) {
            const auto size = button->GetComponent<engine::RectTransform>()->Size();
            EXPECT_GE(size.x, 120.0f) << button->GetGameObject().Name();
            EXPECT_GE(size.y, 120.0f) << button->GetGameObject().Name();
        }
        window->Close();
        world.RunSeconds(0.5);
    }
    EXPECT_FALSE(world.log->Contains("has no action"));
}

}  // namespace
