/*
 * Checks what the analytics module sends for level signals, watched advertisements and measured
 * frames. The fixture binds a signal bus and hand-set fakes, installs the module over them and
 * completes the container. After that a test sets the fakes, fires signals and reads back the list
 * the recording analytics has built. The frame tests feed durations by hand into a counter
 * injected from the same container, while the parameter builder and the static analysis are tested
 * without one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "framework/Advertising/AdvertisingSignals.h"
#include "framework/Analytics/IAnalytics.h"
#include "game/Game.Analytics/FPSCounter.h"
#include "game/Game.Analytics/GameAnalyticsInstaller.h"
#include "game/Game.Analytics/Parameters.h"
#include "game/LevelBased/ILevelProvider.h"
#include "game/LevelBased/ITimeCounterController.h"
#include "game/LevelBased/LevelSignals.h"
#include "tests/support/TestSupport.h"

using namespace game;
using corvela::AnalyticsParameters;

namespace {

struct SentEvent {
    std::string tag;
    std::string name;
    AnalyticsParameters parameters;
};

// Keeps sent events in call order, so a test can check both the content and the number of calls.
class RecordingAnalytics final : public corvela::IAnalytics {
public:
    void TrackGameEventWithTag(std::string_view tag, std::string_view eventName,
                               const AnalyticsParameters& parameters) override {
        // The tag and name arrive as views that need not outlive the call, so the entry stores its
        // own strings.
        sent.push_back({std::string(tag), std::string(eventName), parameters});
    }
    std::vector<SentEvent> sent;
};

// The number is a public field so that a test can change it between two signals. Both level
// getters return null, so only code that needs no more than the number can run against this fake.
class FixedLevelProvider final : public ILevelProvider {
public:
    int number = 1;
    int CurrentLevelNumber() const override { return number; }
    std::shared_ptr<Level> CurrentLevel() const override { return nullptr; }
    void MoveToNext() override { ++number; }
    void MoveTo(int levelNumber) override { number = levelNumber; }
    std::shared_ptr<Level> GetLevelByNumber(int) override { return nullptr; }
};

// Time stands still here: Tick, Pause and Resume do nothing, so the value a test writes is exactly
// the value the module reads.
class FixedCounter final : public ITimeCounter {
public:
    float time = 0;
    float Time() const override { return time; }
    bool IsPaused() const override { return false; }
    void Init() override { time = 0; }
    void Pause() override {}
    void Resume() override {}
    void Tick() override {}
};

class FixedCounters final : public ITimeCounterController {
public:
    FixedCounter gamePlay, total;
    ITimeCounter& GamePlayTimeCounter() override { return gamePlay; }
    ITimeCounter& TotalTimeCounter() override { return total; }
};

/// The module installed over a signal bus with the level signals, a level provider and fixed counters.
struct GameAnalyticsFixture : ::testing::Test {
    engine::di::Container container;
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FixedLevelProvider> levels = std::make_shared<FixedLevelProvider>();
    std::shared_ptr<FixedCounters> counters = std::make_shared<FixedCounters>();

    void SetUp() override {
        // A signal that a test in this fixture fires has to be on this list, and the declarations
        // come before the module is installed on the bus.
        bus->DeclareSignal<LevelStarted>();
        bus->DeclareSignal<LevelCompleting>();
        bus->DeclareSignal<LevelFailing>();
        bus->DeclareSignal<ProcessFail>();
        bus->DeclareSignal<LevelRestarting>();
        bus->DeclareSignal<corvela::InterstitialAdWatched>();
        bus->DeclareSignal<corvela::RewardedAdWatched>();
        container.BindInstance(bus);
        container.Bind<corvela::IAnalytics>().FromInstance(analytics);
        container.Bind<ILevelProvider>().FromInstance(levels);
        container.Bind<ITimeCounterController>().FromInstance(counters);
        // The installer is a local and is gone when SetUp returns, so what it binds has to work
        // without it.
        GameAnalyticsInstaller module;
        module.InjectMembers(container);
        module.InstallBindings();
        // The signal tests resolve nothing from the container themselves, so the module has to be
        // listening by the time this returns.
        container.Complete();
    }
    // Comparing the whole list of names also catches an extra or misplaced event, which a check of
    // single entries would miss.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->sent) names.push_back(e.name);
        return names;
    }
};

}  // namespace

TEST(Parameters, AddKeepsOrderAndReplacesInPlace) {
    // The second "a" overwrites the first in its own slot and even changes its type from int to
    // float, so the result is a = 2.5 and then b, not b first.
    const auto parameters = Parameters::Value().Add("a", 1).Add("b", "x").Add("a", 2.5f).Dictionary();
    EXPECT_EQ(parameters, (AnalyticsParameters{{"a", 2.5f}, {"b", std::string("x")}}));
    EXPECT_TRUE(Parameters::Value().Dictionary().empty());
}

TEST_F(GameAnalyticsFixture, ALevelStartSendsItsNumberReadWhenSent) {
    // The number changes between two equal signals: a number cached at installation or at the
    // first start would not give 7 and then 8.
    levels->number = 7;
    bus->Fire<LevelStarted>();
    levels->number = 8;
    bus->Fire<LevelStarted>();
    ASSERT_EQ(analytics->sent.size(), 2u);
    EXPECT_EQ(analytics->sent[0].tag, "firebase");
    EXPECT_EQ(analytics->sent[0].name, "LevelStarted");
    // The value is a variant, and variants are equal only when they hold the same type, hence the
    // explicit int32_t.
    EXPECT_EQ(analytics->sent[0].parameters, (AnalyticsParameters{{"level", std::int32_t{7}}}));
    EXPECT_EQ(analytics->sent[1].parameters, (AnalyticsParameters{{"level", std::int32_t{8}}}));
}

TEST_F(GameAnalyticsFixture, AWonOrFailedLevelSendsLevelEndedWithBothTimes) {
    const struct {
        bool won;
        // Compared exactly, "loose" included, so a change of spelling has to be made here and in
        // the module together.
        const char* result;
    } cases[] = {{true, "win"}, {false, "loose"}};
    for (const auto& c : cases) {
        // Both cases share one fixture; without the clear, the second would find two events and
        // check the first one again.
        analytics->sent.clear();
        levels->number = 4;
        // The two times differ, so swapping them would fail, and both are exact in binary, so they
        // can be compared with plain equality.
        counters->gamePlay.time = 35.5f;
        counters->total.time = 100.25f;
        if (c.won) {
            bus->Fire<LevelCompleting>();
        } else {
            bus->Fire<LevelFailing>();
        }
        ASSERT_EQ(analytics->sent.size(), 1u) << c.result;
        EXPECT_EQ(analytics->sent[0].tag, "firebase");
        EXPECT_EQ(analytics->sent[0].name, "LevelEnded");
        EXPECT_EQ(analytics->sent[0].parameters, (AnalyticsParameters{{"level", std::int32_t{4}},
                                                                      {"result", std::string(c.result)},
                                                                      {"playTime", 35.5f},
                                                                      {"totalTime", 100.25f}}));
    }
}

TEST_F(GameAnalyticsFixture, ARevivedThenWonLevelSendsOneEndAndARestartNone) {
    bus->Fire<LevelStarted>();
    // ProcessFail alone sends nothing: the level can still be revived, and its end is reported
    // only by the LevelCompleting that follows. Five signals therefore give three events.
    bus->Fire<ProcessFail>();
    bus->Fire<LevelCompleting>();
    bus->Fire<LevelStarted>();
    bus->Fire<LevelRestarting>();
    EXPECT_EQ(Names(), (std::vector<std::string>{"LevelStarted", "LevelEnded", "LevelStarted"}));
    // Entry 1 is the LevelEnded event, and its parameter 1 is the result, after the level.
    EXPECT_EQ(std::get<std::string>(analytics->sent[1].parameters[1].second), "win");
}

TEST_F(GameAnalyticsFixture, EveryAdvertisementShownSendsShowAdIntWithItsPlacementWhateverTheResult) {
    levels->number = 5;
    bus->Fire(corvela::InterstitialAdWatched{"LevelCompleted", corvela::AdWatchResult::Watched});
    // A rewarded advertisement goes out under the same event name as an interstitial, even when
    // none was available.
    bus->Fire(corvela::RewardedAdWatched{"Revive", corvela::AdWatchResult::NotAvailable});
    levels->number = 6;
    bus->Fire(corvela::InterstitialAdWatched{"LevelFailed", corvela::AdWatchResult::Closed});
    ASSERT_EQ(Names(), (std::vector<std::string>{"ShowAdInt", "ShowAdInt", "ShowAdInt"}));
    const std::pair<int, const char*> expected[] = {{5, "LevelCompleted"}, {5, "Revive"}, {6, "LevelFailed"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(analytics->sent[i].tag, "firebase");
        EXPECT_EQ(analytics->sent[i].parameters,
                  (AnalyticsParameters{{"level", std::int32_t{expected[i].first}},
                                       {"placement", std::string(expected[i].second)}}));
    }
}

TEST_F(GameAnalyticsFixture, EveryWindowOfFramesSendsFPSWithTheFiveValuesInMilliseconds) {
    engine::Engine engine;
    auto object = engine::GameObject::Create("FPSCounter");
    // Stays inactive until the counter has been injected, so that it does not start up without its
    // dependencies.
    object->SetActive(false);
    auto* counter = &object->AddComponent<FPSCounter>();
    container.Inject(*counter);
    object->SetActive(true);
    // One frame short of the window of 1200; the next call fills it and sends the event.
    for (int i = 0; i < 1199; ++i) counter->RecordFrame(1.0f / 60.0f);
    EXPECT_TRUE(analytics->sent.empty()) << "the window is not full yet";
    counter->RecordFrame(1.0f / 60.0f);
    ASSERT_EQ(Names(), std::vector<std::string>{"FPS"});
    const auto& parameters = analytics->sent[0].parameters;
    const std::vector<std::string> names{"avgFrameLength", "maxFrameLenght", "medFrameLenght",
                                         "percentile_80", "percentile_95"};
    ASSERT_EQ(parameters.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(parameters[i].first, names[i]);
        // Equal frames make all five statistics the same: 1/60 s is 16.667 ms, and the tolerance
        // covers the rounded constant and the float sum.
        EXPECT_NEAR(std::get<float>(parameters[i].second), 16.67f, 0.01f) << names[i];
    }
    // Any 16.67 ms frame left over from the first window would lift this average above 10 ms.
    for (int i = 0; i < 1200; ++i) counter->RecordFrame(0.01f);
    ASSERT_EQ(analytics->sent.size(), 2u) << "windows follow each other without overlap";
    EXPECT_NEAR(std::get<float>(analytics->sent[1].parameters[0].second), 10.0f, 0.001f)
        << "the second window starts empty";
}

TEST_F(GameAnalyticsFixture, AWindowTooShortForThe95thPercentileIsRefusedAndMeasuresNothing) {
    // The 95th percentile index is 0.95 times the count, rounded with halves going to even. For 10
    // frames, 9.5 becomes 10, past the last index 9; for 11 frames, 10.45 becomes 10, which is the
    // last index.
    const struct {
        int framesCount;
        bool refused;
    } cases[] = {{10, true}, {11, false}};
    for (const auto& c : cases) {
        analytics->sent.clear();
        testing_support::LogCapture log;
        engine::Engine engine;
        auto object = engine::GameObject::Create("FPSCounter");
        object->SetActive(false);
        auto* counter = &object->AddComponent<FPSCounter>();
        // Set before injection and activation, so whichever of them looks at the window length
        // sees the value of this case.
        counter->framesCount = c.framesCount;
        container.Inject(*counter);
        object->SetActive(true);
        // Twenty-two frames are two full windows of 11, hence two events; the refused window of 10
        // would also have been filled twice, yet sends none.
        for (int i = 0; i < 22; ++i) counter->RecordFrame(0.02f);
        EXPECT_EQ(log->Contains("it must be at least 11"), c.refused) << c.framesCount;
        EXPECT_EQ(analytics->sent.size(), c.refused ? 0u : 2u) << c.framesCount;
    }
}

TEST(FPSCounter, AnalysePicksTheMedianAndTheNearestPercentileIndices) {
    // Durations 1..n ms shuffled: the value at sorted index i is (i + 1) ms.
    const struct {
        size_t count;
        // The median sits at index count / 2 in whole numbers, so an even count takes the upper
        // middle value and does not average: 30 frames give index 15, which is 16 ms.
        float median, p80, p95;
    } cases[] = {
        {1200, 601, 961, 1141},  // indices 600, 960, 1140
        {11, 6, 10, 11},         // 8.8 → 9, 10.45 → 10
        {25, 13, 21, 25},        // 20 → 20, 23.75 → 24
        {30, 16, 25, 29},        // 24, 28.5 → 28 (halfway goes down to even)
        {50, 26, 41, 49},        // 40, 47.5 → 48 (halfway goes up to even)
    };
    for (const auto& c : cases) {
        std::vector<float> durations;
        // Longest first, in seconds, so Analyse has to sort and convert to milliseconds. Read
        // unsorted, index 9 of 11 durations would give 2 ms instead of 10.
        for (size_t i = c.count; i > 0; --i) durations.push_back(static_cast<float>(i) / 1000.0f);
        const FPSAnalyzed result = FPSCounter::Analyse(durations);
        EXPECT_FLOAT_EQ(result.MedianFrameLenght, c.median) << c.count;
        EXPECT_FLOAT_EQ(result.PercentileFrameLenght80, c.p80) << c.count;
        EXPECT_FLOAT_EQ(result.PercentileFrameLenght95, c.p95) << c.count;
        EXPECT_FLOAT_EQ(result.MaxFrameLenght, static_cast<float>(c.count)) << c.count;
        // The mean of 1..n is (n + 1) / 2, so 600.5 for 1200; summing floats rounds, hence the
        // tolerance.
        EXPECT_NEAR(result.AvgFrameLenght, (static_cast<float>(c.count) + 1.0f) / 2.0f, 1e-3f) << c.count;
    }
}
