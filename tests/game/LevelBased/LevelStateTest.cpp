/*
 * Checks the level state machine and the time counters that run beside it. The tracker tests fire
 * signals on a bare bus and compare the recorded from/to pairs with the expected path. The counter
 * tests drive a ticker by hand, each tick adding whatever the counter's delta function returns.
 * The last test runs both gameplay and total counters in a full world, where level signals reset
 * and pause gameplay time while frames advance.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/LevelBased/ITimeCounterController.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/LevelStateTracker.h"
#include "game/LevelBased/PerFrameTicker.h"
#include "game/LevelBased/TimeCounter.h"
#include "tests/game/LevelBased/LevelTestSupport.h"

namespace {

using game::LevelState;
using level_test::LevelWorld;
using Change = std::pair<LevelState, LevelState>;

/// Fires level signals at a tracker alone (no command sequences), recording its notifications.
struct TrackerFixture {
    struct Bus {
        // The default argument lets signals without data be fired by type alone, while those
        // carrying a level are passed as values.
        template <class S>
        void Fire(S signal = S{}) {
            bus->Fire(signal);
        }
        std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    };
    TrackerFixture() {
        // The signals are declared before the container completes, so the tracker finds them in
        // place when it is created and hooked up to this same bus.
        auto& bus = *world.bus;
        bus.DeclareSignal<game::PrepareLevel>();
        bus.DeclareSignal<game::LevelReadyToStart>();
        bus.DeclareSignal<game::LevelStarted>();
        bus.DeclareSignal<game::LevelCompleting>();
        bus.DeclareSignal<game::LevelFailing>();
        bus.DeclareSignal<game::LevelCompleted>();
        bus.DeclareSignal<game::LevelFailed>();
        bus.DeclareSignal<game::LevelEnding>();
        bus.DeclareSignal<game::LevelEnded>();
        bus.DeclareSignal<game::ProcessFail>();
        container.BindInstance(world.bus);
        container.BindInterfacesAndSelfTo<game::LevelStateTracker>().AsSingle();
        container.Complete();
        tracker = container.Resolve<game::LevelStateTracker>();
        subscription = tracker->SubscribeLevelStateChanged(
            [this](LevelState from, LevelState to) { changes.emplace_back(from, to); });
    }
    Bus world;
    engine::di::Container container;
    std::shared_ptr<game::LevelStateTracker> tracker;
    std::vector<Change> changes;
    // Declared last and therefore destroyed first, while the changes vector that its callback
    // writes to still exists.
    engine::Subscription subscription;
};

TEST(LevelStateTracker, FollowsTheLevelSignals) {
    TrackerFixture f;
    // A null level is enough here, since the expected states depend on which signal is fired and
    // not on its payload.
    auto level = std::shared_ptr<game::Level>();
    EXPECT_EQ(f.tracker->CurrentState(), LevelState::None);
    f.world.Fire(game::PrepareLevel{level});
    f.world.Fire(game::LevelReadyToStart{level});
    f.world.Fire<game::LevelStarted>();
    // Signals that leave the state alone.
    f.world.Fire<game::LevelEnding>();
    f.world.Fire<game::LevelEnded>();
    f.world.Fire<game::ProcessFail>();
    f.world.Fire<game::LevelFailing>();
    f.world.Fire<game::LevelFailed>();
    f.world.Fire(game::PrepareLevel{level});
    f.world.Fire(game::LevelReadyToStart{level});
    f.world.Fire<game::LevelStarted>();
    f.world.Fire<game::LevelCompleting>();
    f.world.Fire<game::LevelCompleted>();
    // Thirteen signals give ten changes, because LevelEnding, LevelEnded and ProcessFail add none.
    // The second level goes from Failed directly to Preparing, with no return to None in between.
    EXPECT_EQ(f.changes, (std::vector<Change>{{LevelState::None, LevelState::Preparing},
                                              {LevelState::Preparing, LevelState::Prepared},
                                              {LevelState::Prepared, LevelState::Started},
                                              {LevelState::Started, LevelState::Failing},
                                              {LevelState::Failing, LevelState::Failed},
                                              {LevelState::Failed, LevelState::Preparing},
                                              {LevelState::Preparing, LevelState::Prepared},
                                              {LevelState::Prepared, LevelState::Started},
                                              {LevelState::Started, LevelState::Completing},
                                              {LevelState::Completing, LevelState::Completed}}));
    EXPECT_EQ(f.tracker->PreviousState(), LevelState::Completing);
}

TEST(LevelStateTracker, TheSameStateTwiceNotifiesOnce) {
    TrackerFixture f;
    f.world.Fire<game::LevelStarted>();
    f.world.Fire<game::LevelStarted>();
    EXPECT_EQ(f.changes, (std::vector<Change>{{LevelState::None, LevelState::Started}}));
    // The repeated signal is not announced, yet it still shifts the previous state from None to
    // Started. After a repeat, PreviousState therefore differs from the "from" value of the last
    // notification.
    EXPECT_EQ(f.tracker->PreviousState(), LevelState::Started);
    EXPECT_EQ(f.tracker->CurrentState(), LevelState::Started);
}

TEST(LevelStateExtensions, EndingAndEnded) {
    for (auto state :
         {LevelState::None, LevelState::Preparing, LevelState::Prepared, LevelState::Started,
          LevelState::Completing, LevelState::Failing, LevelState::Completed, LevelState::Failed}) {
        const bool ending = state == LevelState::Completing || state == LevelState::Failing;
        const bool ended = state == LevelState::Completed || state == LevelState::Failed;
        EXPECT_EQ(game::LevelStateExtensions::IsEnding(state), ending) << game::ToString(state);
        EXPECT_EQ(game::LevelStateExtensions::IsEnded(state), ended) << game::ToString(state);
    }
    // Pins the numeric value, so renumbering the enum fails here even if the names still work.
    EXPECT_EQ(static_cast<int>(LevelState::Failed), 128);
}

TEST(TimeCounter, CountsWhileRunningAndDiesWithItsOwner) {
    game::PerFrameTicker ticker;
    float frame = 0.25f;
    // Each tick adds 0.25 from the lambda: two ticks give 0.5, the paused tick adds nothing, and
    // the tick after Resume gives 0.75.
    auto counter = game::TimeCounter::Create(ticker, [&] { return frame; });
    ticker.Tick();
    ticker.Tick();
    EXPECT_FLOAT_EQ(counter->Time(), 0.5f);
    counter->Pause();
    ticker.Tick();
    EXPECT_FLOAT_EQ(counter->Time(), 0.5f);
    counter->Resume();
    ticker.Tick();
    EXPECT_FLOAT_EQ(counter->Time(), 0.75f);
    counter->Pause();
    // Init clears the pause as well as the time, so a counter paused at the end of one level runs
    // again without a separate Resume.
    counter->Init();
    EXPECT_FALSE(counter->IsPaused());
    EXPECT_FLOAT_EQ(counter->Time(), 0.0f);
    counter.reset();
    // The count drops as soon as the last owner lets go, before another tick, so the ticker does
    // not keep counters alive.
    EXPECT_EQ(ticker.Count(), 0u);
    ticker.Tick();  // a dead counter is not ticked
}

TEST(TimeCounter, ACounterMadeDuringATickCountsFromTheNextTick) {
    game::PerFrameTicker ticker;
    // Owns the new counters, which would otherwise die at once. It is declared before maker, so it
    // outlives the lambda that refers to it.
    std::vector<std::shared_ptr<game::TimeCounter>> made;
    auto maker = game::TimeCounter::Create(ticker, [&] {
        // Enough new counters that the ticker's list grows while it is being walked.
        for (int i = 0; i < 8; ++i) made.push_back(game::TimeCounter::Create(ticker, [] { return 1.0f; }));
        return 0.5f;
    });
    ticker.Tick();
    ASSERT_EQ(made.size(), 8u);
    for (const auto& counter : made) EXPECT_FLOAT_EQ(counter->Time(), 0.0f);
    EXPECT_FLOAT_EQ(maker->Time(), 0.5f);
    // The second tick moves the first eight counters from 0 to 1.0 and creates eight more, which
    // stay at 0. The maker goes from 0.5 to 1.0, so it is ticked once per pass even while the list
    // grows.
    ticker.Tick();
    ASSERT_EQ(made.size(), 16u);
    for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(made[i]->Time(), 1.0f);
    for (size_t i = 8; i < 16; ++i) EXPECT_FLOAT_EQ(made[i]->Time(), 0.0f);
    EXPECT_FLOAT_EQ(maker->Time(), 1.0f);
}

TEST(TimeCounterController, GameplayTimeFreezesAtTheEndAndTotalTimeRunsOnRealTime) {
    LevelWorld world;
    world.Install();
    auto controller = world.container->Resolve<game::ITimeCounterController>();
    auto& gameplay = controller->GamePlayTimeCounter();
    auto& total = controller->TotalTimeCounter();
    // Compares addresses: the two must be separate counters, or pausing gameplay time would stop
    // total time too.
    ASSERT_NE(&gameplay, &total);

    world.engineInstance.GetTime().SetTimeScale(0.5f);  // the counters ignore time scaling
    // Sixty frames make one second. If the counters followed the time scale, this would read 0.5.
    world.runner.RunFrames(60);
    EXPECT_NEAR(gameplay.Time(), 1.0f, 1e-3f);  // counts from its creation before the first start
    world.Fire<game::LevelStarted>();
    EXPECT_FLOAT_EQ(gameplay.Time(), 0.0f);
    world.runner.RunFrames(120);
    world.Fire<game::LevelEnding>();
    // Copies the value, because gameplay is a reference to the live counter and would show any
    // later change.
    const float frozen = gameplay.Time();
    EXPECT_NEAR(frozen, 2.0f, 1e-3f);
    world.runner.RunFrames(90);  // end wait and result window are not counted
    EXPECT_FLOAT_EQ(gameplay.Time(), frozen);

    // A new start both zeroes the counter and lifts the pause left by LevelEnding, so the next 30
    // frames count as 0.5 seconds.
    world.Fire<game::LevelStarted>();
    world.runner.RunFrames(30);
    world.Fire<game::ProcessFail>();  // the revive offer
    world.runner.RunFrames(30);
    EXPECT_NEAR(gameplay.Time(), 0.5f, 1e-3f);
    gameplay.Resume();  // a successful revive goes on from where it stopped
    world.runner.RunFrames(30);
    EXPECT_NEAR(gameplay.Time(), 1.0f, 1e-3f);
    // Total time covers every frame run above, paused or not: 60 + 120 + 90 + 30 + 30 + 30 = 360
    // frames, or 6 seconds.
    EXPECT_NEAR(total.Time(), 6.0f, 1e-2f);
}

}  // namespace
