/*
 * Checks when a level counts as won. The fixture builds a level view with two active characters
 * and an inactive one, runs the initializing command and starts counting completion signals. The
 * tests then wake characters through HandleInteraction, start a check and run frames, since the
 * signal comes after a delay on the virtual clock.
 */
#include "game/Gameplay/DrowselCommands.h"

#include "game/Gameplay/DrowselLevelView.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

class LevelWinCheckTest : public gameplay_tests::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Set before the characters exist. The 0.5 s awake time is shorter than the one-second
        // wait for completion, so the winning test outlasts it.
        configs->CharacterTimerConfig = {0.5f, 0.0f};
        container.BindInstance<game::ILevelViewProvider>(provider);
        // The view and its children must exist before the initializing command runs, as that
        // command collects the characters.
        provider->view = &Make<game::DrowselLevelView>("Area");
        auto& root = provider->view->GetTransform();
        a = &Make<game::CharacterView>("A", &root);
        b = &Make<game::CharacterView>("B", &root);
        auto& hidden = Make<game::CharacterView>("Inactive", &root);
        hidden.GetGameObject().SetActive(false);
        auto init = container.Instantiate<game::InitializeLevelViewCommand>();
        auto done = init->Execute();
        EXPECT_TRUE(done.IsCompleted());
        completing = Count<game::LevelCompleting>();
        runner.RunFrames(1);
    }
    /// Runs a new check; the command lives as long as the fixture, as the sequence keeps it.
    engine::Task<> Check() {
        commands.push_back(container.Instantiate<game::LevelWinCheck>());
        return commands.back()->Execute();
    }
    std::vector<std::shared_ptr<game::LevelWinCheck>> commands;

    std::shared_ptr<gameplay_tests::FixedViewProvider> provider = std::make_shared<gameplay_tests::FixedViewProvider>();
    game::CharacterView* a = nullptr;
    game::CharacterView* b = nullptr;
    std::shared_ptr<int> completing;
};

TEST_F(LevelWinCheckTest, InactiveCharactersAreLeftOutOfTheLevel) {
    ASSERT_EQ(provider->view->Characters.size(), 2u);
    EXPECT_EQ(provider->view->Characters[0], a);
}

TEST_F(LevelWinCheckTest, OneSleeperLeftCompletesNothing) {
    a->HandleInteraction("", game::FxTarget::Head);
    auto check = Check();
    EXPECT_TRUE(check.IsCompleted());
    // 2 s, twice the winning delay, so a late completion would be counted.
    runner.RunFrames(100);
    EXPECT_EQ(*completing, 0);
}

TEST_F(LevelWinCheckTest, CompletesOneSecondAfterTheLastHitOnceWithEveryoneKeptAwakeMeanwhile) {
    a->HandleInteraction("", game::FxTarget::Head);
    b->HandleInteraction("", game::FxTarget::Head);
    const double hit = Now();
    auto first = Check();
    // 0.2 s, well inside the first check's wait; the second check then finishes at once.
    runner.RunFrames(10);
    auto second = Check();  // a hit during the wait
    EXPECT_TRUE(second.IsCompleted());
    ASSERT_TRUE(runner.RunUntil([&] { return *completing > 0; }, 500));
    EXPECT_NEAR(Now() - hit, 1.0, 0.05);
    EXPECT_TRUE(a->IsWokenUp());  // its 0.5 s ran out, but a won level keeps everyone awake
    // Another 2 s gives a second completion time to show up.
    runner.RunFrames(100);
    EXPECT_EQ(*completing, 1);
}

}  // namespace
