/*
 * Checks which sounds and haptics follow from hits, waking, dozing off and completing a level. The
 * fixture builds a level with two real characters, so the tests hit those and let their own
 * signals reach the sounds, firing just the level signals by hand. The sound backend records what
 * was played, and the tests clear it between phases to compare exact sequences of names.
 */
#include "game/Gameplay/detail/DrowselGameSounds.h"

#include "engine/core/GameObject.h"
#include "framework/Core/FromResourceSettings.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/LevelBased/LevelSignals.h"
#include "tests/framework/Sounds/SoundsFixture.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace {

class DrowselGameSoundsTest : public sounds_test::SoundsFixture {
protected:
    // Signals are declared and configs bound before the sounds are installed. The level start is
    // fired last, when both characters are in the view's list and the container is complete.
    void SetUp() override {
        bus->DeclareSignal<game::CharacterAwakened>();
        bus->DeclareSignal<game::CharacterFallAsleep>();
        bus->DeclareSignal<game::LevelStarted>();
        bus->DeclareSignal<game::LevelCompleting>();
        configs->CharacterTimerConfig.CharacterAwakeTimer = 1;
        configs->CharacterTimerConfig.TimerStepIncrease = 0;
        container.BindInstance(configs);
        container.Bind<game::ILevelViewProvider>().FromInstance(provider);
        corvela::FromResourceSettings<game::DrowselSoundSettings>(container);
        Install<game::DrowselGameSounds>(false);
        auto level = engine::GameObject::Create("Level");
        provider->view = &level->AddComponent<game::DrowselLevelView>();
        for (const char* name : {"A", "B"}) {
            auto object = engine::GameObject::Create(name, level->GetTransform());
            // Kept inactive until it has been injected, so the component is first activated with
            // its dependencies in place.
            object->SetActive(false);
            auto& character = object->AddComponent<game::CharacterView>();
            container.Inject(character);
            object->SetActive(true);
            character.InitializeCharacter();
            provider->view->Characters.push_back(&character);
        }
        container.Complete();
        bus->Fire(game::LevelStarted{});
    }
    game::CharacterView& Character(int i) { return *provider->view->Characters[static_cast<size_t>(i)]; }

    std::shared_ptr<game::DrowselConfigs> configs = std::make_shared<game::DrowselConfigs>();
    std::shared_ptr<gameplay_tests::FixedViewProvider> provider =
        std::make_shared<gameplay_tests::FixedViewProvider>();
};

TEST_F(DrowselGameSoundsTest, TheThemeStartsAndTheLevelIsHeard) {
    // Counts looping plays in the music group, so one-shot effects and a theme started twice can
    // be told apart.
    const auto musicPlays = [&] {
        int n = 0;
        for (const auto& play : backend->Plays()) n += play.group == engine::AudioGroup::Music && play.loop;
        return n;
    };
    EXPECT_EQ(musicPlays(), 1);

    // A hit pops; a sleeper waking yawns as well, one already awake does not.
    Character(0).HandleInteraction("", game::FxTarget::Head);
    Character(0).HandleInteraction("", game::FxTarget::Head);
    Character(1).HandleInteraction("", game::FxTarget::Body);
    // By hit: the first pops and wakes A, the second finds A awake and just pops, the third pops
    // and wakes B. Each of the three hits also asks for one haptic.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"pop", "wake", "pop", "pop", "wake"}));
    EXPECT_EQ(haptics->Requests().size(), 3u);

    // Both doze off after their second; then the same sleeper waking again yawns again.
    ASSERT_TRUE(runner.RunUntil([&] { return !Character(0).IsWokenUp() && !Character(1).IsWokenUp(); }, 300));
    backend->Clear();
    Character(0).HandleInteraction("", game::FxTarget::Head);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"pop", "wake"}));

    backend->Clear();
    // The haptic requests are kept apart from the backend's plays, so the count so far is
    // remembered and one more is expected.
    const size_t haptic = haptics->Requests().size();
    bus->Fire(game::LevelCompleting{});
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"win"}));
    ASSERT_EQ(haptics->Requests().size(), haptic + 1);
    EXPECT_EQ(haptics->Requests().back().preset, corvela::HapticType::Success);
}

TEST_F(DrowselGameSoundsTest, DozingOffSoundsOncePerSleeper) {
    Character(0).HandleInteraction("", game::FxTarget::Head);
    Character(1).HandleInteraction("", game::FxTarget::Head);
    // Drops the pops and yawns of the two hits, leaving the dozing sounds alone in the record.
    backend->Clear();
    ASSERT_TRUE(runner.RunUntil([&] { return !Character(0).IsWokenUp() && !Character(1).IsWokenUp(); }, 300));
    // Extra frames give a sound that wrongly repeats during sleep the time to show up.
    runner.RunFrames(30);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"asleep", "asleep"}));
}

}  // namespace
