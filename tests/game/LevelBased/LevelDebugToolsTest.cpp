/*
 * Exercises the debug tools that drive levels by hand: hot key actions, a level chooser and a page
 * listing the current level's configuration. Each test builds a DebugWorld, which installs the
 * level module and records the completing, failing and restarting signals as words. The tools are
 * then called directly, and their effects are read from the log, the preferences, the provider and
 * that record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "game/LevelBased/LevelDebugActions.h"
#include "game/LevelBased/LevelDebugTools.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/detail/LevelProvider.h"
#include "tests/game/LevelBased/LevelTestSupport.h"

namespace {

using level_test::LevelWorld;

/// The level world with a preferences store, counting the level signals the tools fire.
struct DebugWorld {
    // The preferences are bound before Install, and the provider can be resolved only after it.
    // Subscribing comes last because it needs the installed world's bus.
    DebugWorld() {
        world.container->BindInstance(preferences);
        world.Install();
        provider = world.container->Resolve<game::LevelProvider>();
        subscriptions.push_back(world.bus->SubscribeScoped<game::LevelCompleting>(
            [this](auto&) { fired.push_back("completing"); }));
        subscriptions.push_back(
            world.bus->SubscribeScoped<game::LevelFailing>([this](auto&) { fired.push_back("failing"); }));
        subscriptions.push_back(world.bus->SubscribeScoped<game::LevelRestarting>(
            [this](auto&) { fired.push_back("restarting"); }));
    }
    // Members are initialised in declaration order, so the directory must stand before the
    // preferences that take their path from it. Destruction runs backwards: the subscriptions go
    // first, while the list their callbacks write to still exists.
    testing_support::TempDir data;
    std::shared_ptr<engine::Preferences> preferences =
        std::make_shared<engine::Preferences>(engine::Preferences::FileIn(data.Path()));
    LevelWorld world;
    std::shared_ptr<game::LevelProvider> provider;
    std::vector<std::string> fired;
    std::vector<engine::Subscription> subscriptions;
};

TEST(LevelDebugTools, TheLevelHotKeysLogTheirKeyAndClassAndFireTheirSignal) {
    DebugWorld w;
    struct Case {
        std::shared_ptr<game::LevelKeyboardAction> action;
        std::string log;
        std::string signal;
    };
    const Case cases[] = {
        {std::make_shared<game::LevelCompleteAction>(),
         "<color=cyan>HotKey 'C': LevelCompleteAction </color>", "completing"},
        {std::make_shared<game::LevelFailAction>(), "<color=cyan>HotKey 'F': LevelFailAction </color>",
         "failing"},
        {std::make_shared<game::LevelRestartAction>(), "<color=cyan>HotKey 'R': LevelRestartAction </color>",
         "restarting"},
    };
    auto input = std::make_shared<engine::InputSystem>(w.world.engineInstance);
    for (const auto& c : cases) {
        // The world is shared by the cases, so the record is emptied each time. The comparison
        // below then demands exactly one signal from each action.
        w.fired.clear();
        c.action->Attach(input, w.world.container.get());
        c.action->Action();
        EXPECT_TRUE(w.world.log->Has(engine::LogLevel::Info, c.log)) << c.log;
        EXPECT_EQ(w.fired, std::vector<std::string>{c.signal});
    }
}

TEST(LevelDebugTools, TheLevelChooserStoresAtLeastOneAndIgnoresText) {
    DebugWorld w;
    auto chooser = w.world.container->Instantiate<game::ChooseLevelDebug>();
    // The provider is put on level 3 so that the two numbers differ: the field starts at the
    // chooser's own 2, while the label shows the level being played.
    w.provider->MoveTo(3);
    chooser->Start();
    EXPECT_EQ(chooser->CurrentLevel(), 2) << "2 when nothing was chosen before";
    EXPECT_EQ(chooser->FieldText(), "2");
    EXPECT_EQ(chooser->CurrentLevelNumberText(), "Lvl: <b>3</b>");

    struct Case {
        std::string typed;
        int chosen;
    };
    // The order matters, because each case starts from the previous choice. Numbers below 1 become
    // 1, and after "12" the three entries that are not whole numbers leave 12 standing. "4x" shows
    // that a leading digit is not enough.
    const Case cases[] = {{"5", 5}, {"0", 1}, {"-7", 1}, {"12", 12}, {"abc", 12}, {"", 12}, {"4x", 12}};
    for (const auto& c : cases) {
        chooser->OnEndEdit(c.typed);
        EXPECT_EQ(chooser->CurrentLevel(), c.chosen) << '"' << c.typed << '"';
        // The field is rewritten after rejected text too, so it never keeps showing something that
        // was not chosen.
        EXPECT_EQ(chooser->FieldText(), std::to_string(c.chosen));
        EXPECT_EQ(w.preferences->Get(game::ChooseLevelDebug::Key), std::to_string(c.chosen));
    }
    // The next panel starts from the number remembered.
    auto next = w.world.container->Instantiate<game::ChooseLevelDebug>();
    // A new chooser shares only the preferences with the first one, so the 12 must have come from
    // there.
    next->Start();
    EXPECT_EQ(next->CurrentLevel(), 12);
}

TEST(LevelDebugTools, MoveToGoesToTheChosenLevelRestartsAndClosesThePanel) {
    DebugWorld w;
    // The restart runs the level flow back to the home screen, which loads the level into its parent.
    w.world.CreateParent();
    auto chooser = w.world.container->Instantiate<game::ChooseLevelDebug>();
    bool closed = false;
    chooser->ClosePanel = [&] { closed = true; };
    chooser->Start();
    // Beyond the three configured levels the order cycles through the main levels ("one", "two").
    chooser->OnEndEdit("5");
    chooser->MoveTo();
    EXPECT_EQ(w.provider->CurrentLevelNumber(), 5);
    // Levels 1 to 3 are the configured order; after them 4 is "one" again and 5 is "two".
    EXPECT_EQ(w.provider->CurrentLevel()->Config().LevelId, "two");
    EXPECT_EQ(w.world.scheduler->requests, 1) << "moving schedules a save";
    EXPECT_EQ(w.fired, std::vector<std::string>{"restarting"});
    EXPECT_TRUE(closed);
    // The load is not expected to be finished when MoveTo returns, so the world is run until the
    // log line appears.
    EXPECT_TRUE(
        w.world.RunUntilRealTime([&] { return w.world.log->Contains("Loading level 5 with id: two"); }));
}

TEST(LevelDebugTools, TheConfigPageShowsEachPropertyAsJsonAndGrowsThePanel) {
    DebugWorld w;
    w.provider->MoveTo(2);
    auto page = w.world.container->Instantiate<game::LevelConfigDebug>();
    // Round numbers make the growth easy to read: four properties at a line height of 10 add 40,
    // taking the panel from 100 to 140.
    page->lineHeight = 10;
    page->panelHeight = 100;
    page->Start();
    std::vector<std::string> texts;
    for (const auto& e : page->Elements()) texts.push_back(e.configInscription);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"LevelId: <b>\"one\"</b>", "AreaId: <b>\"Area_B\"</b>",
                                        "IsTutorial: <b>false</b>", "CharacterAwakeTimer: <b>0.0</b>"}));
    EXPECT_FLOAT_EQ(page->panelHeight, 140.0f);
}

}  // namespace
