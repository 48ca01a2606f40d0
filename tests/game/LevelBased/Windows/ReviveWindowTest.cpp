/*
 * Puts the revive offer window into a simulated UI world and checks which of its two callbacks
 * answers, and when. Each test opens the window through Open, moves time on by running frames or
 * seconds, and taps the revive button where the case needs it. Both callbacks append to one shared
 * list, so the list shows the answer as well as how often it came. The fake advertiser hands out a
 * task that stays open until the test sets its result, which lets a test hold the window in the
 * middle of an advertisement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "framework/Advertising/IAdvertiser.h"
#include "game/LevelBased/Windows/LevelWindowsContent.h"
#include "game/LevelBased/Windows/ReviveWindow.h"
#include "tests/framework/Ui/UiTestWorld.h"

namespace {

using corvela::AdWatchResult;

/// An advertiser whose rewarded advertisement is there or not, and ends when the test says so.
class FakeAdvertiser final : public corvela::IAdvertiser {
public:
    bool HasRewardedVideos() const override { return available; }
    bool HasInterstitialVideos() const override { return false; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return available; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return false; }
    bool HasInterstitialAndNotCapped(const std::string&, std::int32_t) const override { return false; }
    engine::Subscription RewardedAdAvailabilityChanged(std::function<void(bool)>) override { return {}; }
    engine::Subscription InterstitialAdAvailabilityChanged(std::function<void(bool)>) override { return {}; }
    engine::Task<AdWatchResult> ShowInterstitialAd(const std::string&) override {
        return engine::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    }
    // Each call replaces `pending`, so a test can complete just the most recent show. The returned
    // task stays unfinished until SetResult is called on that source.
    engine::Task<AdWatchResult> ShowRewardedAd(const std::string& placement) override {
        shownPlacements.push_back(placement);
        pending = std::make_shared<engine::TaskCompletionSource<AdWatchResult>>();
        return pending->GetTask();
    }
    void HideBanner() override {}

    // Read at call time, so a test can change it after the advertiser is bound, and the window
    // sees the new value at its next query.
    bool available = true;
    std::vector<std::string> shownPlacements;
    std::shared_ptr<engine::TaskCompletionSource<AdWatchResult>> pending;
};

/// The window's buttons tap a sound; this world has no sounds.
class SilentTapSound final : public engine::Component {};

class ReviveWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        game::RegisterLevelWindows(world.registry);
        world.registry.Register<SilentTapSound>("TapSoundButton");
        // The container gets the same instance the fixture holds, which is how tests steer the
        // advertiser and read what was shown.
        world.Start(
            [this](engine::di::Container& c) { c.Bind<corvela::IAdvertiser>().FromInstance(advertiser); });
    }

    /// Opens the offer as the revive command does and lets its first frame run.
    std::shared_ptr<game::ReviveWindow> Open() {
        auto options = std::make_shared<game::ReviveWindowOptions>();
        options->OnReject = [this] { answers.push_back("reject"); };
        options->OnSuccess = [this] { answers.push_back("success"); };
        auto window = world.builder->CreateWindowWithOptions<game::ReviveWindow>(options);
        // This frame already counts towards the countdown, so a test that counts frames has to
        // start at 1.
        world.runner.RunFrames(1);
        return window;
    }
    // These helpers dereference the result of lock() unchecked, so call them only while the
    // window's widgets still exist.
    std::string Seconds(const game::ReviveWindow& w) { return w.secondsLabel.lock()->GetText(); }
    float Fill(const game::ReviveWindow& w) { return w.fillImage.lock()->FillAmount(); }
    engine::GameObject& ReviveButton(const game::ReviveWindow& w) {
        return w.reviveButton.lock()->GetGameObject();
    }

    ui_test::UiWorld world;
    std::shared_ptr<FakeAdvertiser> advertiser = std::make_shared<FakeAdvertiser>();
    std::vector<std::string> answers;
};

TEST_F(ReviveWindowTest, TheCountdownReadsThreeTwoOneAndRejectsOnceWhenTheTimeIsUp) {
    auto window = Open();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> labels;
    float lastFill = 1.0f;
    bool fillFell = true;
    // Starts at 1 for the frame Open ran. The limit of 400 in the loop, well above the expected
    // 180, ends the test if no rejection comes.
    int frames = 1;
    while (answers.empty() && frames < 400) {
        // Stores a label only when it differs from the last one, so some 180 readings shrink to
        // "3", "2", "1". Reading happens before the frame is run, so the state after the rejection
        // is not sampled.
        if (labels.empty() || labels.back() != Seconds(*window)) labels.push_back(Seconds(*window));
        fillFell = fillFell && Fill(*window) <= lastFill;
        lastFill = Fill(*window);
        world.runner.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(fillFell);
    EXPECT_EQ(answers, std::vector<std::string>{"reject"});
    EXPECT_TRUE(window->IsTimeUp());
    EXPECT_NEAR(frames, 180, 2) << "three seconds at 60 frames a second";
    EXPECT_TRUE(window->IsClosing());
    // Runs on past the rejection: a second callback would add another "reject" to the list.
    world.RunSeconds(2);
    EXPECT_EQ(answers, std::vector<std::string>{"reject"});
}

TEST_F(ReviveWindowTest, APressWithoutAnAdvertisementDisablesTheButtonAndKeepsTheCountdown) {
    advertiser->available = false;
    auto window = Open();
    world.RunSeconds(1);
    // Taken before the tap, so the strict comparison below needs the countdown to have moved on
    // while the tap was handled.
    const float before = window->RemainingTime();
    world.Tap(ReviveButton(*window));
    EXPECT_FALSE(window->reviveButton.lock()->IsInteractable());
    EXPECT_TRUE(advertiser->shownPlacements.empty());
    EXPECT_TRUE(window->IsCountingDown());
    EXPECT_LT(window->RemainingTime(), before) << "neither reset nor extended";
    // One second has already gone, so three more carry the three-second offer past its end.
    world.RunSeconds(3);
    EXPECT_EQ(answers, std::vector<std::string>{"reject"});
}

TEST_F(ReviveWindowTest, TheCountdownWaitsForTheAdvertisementWhoseResultDecides) {
    struct Case {
        AdWatchResult result;
        std::vector<std::string> answers;
        bool countingAgain;
    };
    const Case cases[] = {
        {AdWatchResult::Watched, {"success"}, false},
        {AdWatchResult::Closed, {}, true},
        {AdWatchResult::NotAvailable, {}, true},
    };
    // The cases share one world and one advertiser. The answers are therefore cleared each time,
    // and the placement is read from the back of a list that keeps growing.
    for (const auto& c : cases) {
        answers.clear();
        auto window = Open();
        world.Tap(ReviveButton(*window));
        ASSERT_EQ(advertiser->shownPlacements.back(), "Revive");
        EXPECT_FALSE(window->IsCountingDown());
        const float paused = window->RemainingTime();
        world.RunSeconds(5);  // longer than the offer: the countdown stands still meanwhile
        EXPECT_FLOAT_EQ(window->RemainingTime(), paused);
        EXPECT_TRUE(answers.empty());
        advertiser->pending->SetResult(c.result);
        // The result is set outside any frame; the window gets one frame to act on it before the
        // checks.
        world.runner.RunFrames(1);
        EXPECT_EQ(answers, c.answers) << corvela::ToString(c.result);
        EXPECT_EQ(window->IsCountingDown(), c.countingAgain);
        if (c.countingAgain) {
            EXPECT_TRUE(window->reviveButton.lock()->IsInteractable()) << "an advertisement is still there";
            // The countdown goes on from the paused value, which is at most three seconds, so this
            // is enough to reach the rejection.
            world.RunSeconds(3);
            EXPECT_EQ(answers, std::vector<std::string>{"reject"});
        } else {
            EXPECT_TRUE(window->IsClosing());
        }
        world.RunSeconds(1);
    }
}

}  // namespace
