/*
 * Drives the shared UI components on a headless engine and checks their state after set amounts of
 * simulated time. The fixture holds the engine, its frame runner, the tween service, a scene and a
 * canvas, and two further fixtures derive from it to take parameters. Tests hang inactive objects
 * under the canvas, add and configure components, activate the objects, and then run frames so
 * that tweens advance. Settings that matter at wake-up therefore have to be in place before
 * activation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "framework/Core/ModuleTypes.h"
#include "framework/Ui.Shared/AnimatedValue.h"
#include "framework/Ui.Shared/NotificationIcon.h"
#include "framework/Ui.Shared/OneClickButton.h"
#include "framework/Ui.Shared/SafeAreaScaler.h"
#include "framework/Ui.Shared/SlideOutRectangle.h"
#include "framework/Ui.Shared/SmartHintButton.h"
#include "tests/support/TestSupport.h"

namespace {

using corvela::SafeAreaScaler;
using engine::GameObject;

/// An engine on a 1080 x 1920 screen (one canvas unit per pixel) with tweens and a root canvas.
class UiSharedTest : public ::testing::Test {
protected:
    // The members are initialized in this order and later ones use earlier ones: the runner and
    // tweens need the engine, and the canvas needs the scene. Destruction runs in reverse, so the
    // engine outlives what was built on it.
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    std::unique_ptr<engine::TweenService> tweens = engine::TweenService::Install(engine);
    engine::Scene& scene = engine.GetScenes().CreateScene("UiShared");
    engine::EventSystem& events = engine::EventSystem::Get(engine);
    std::shared_ptr<GameObject> canvas = [this] {
        auto object = GameObject::Create("Canvas", scene);
        object->AddComponent<engine::Canvas>();
        return object;
    }();

    /// An inactive child of `parent` filling it, so components can be set up before they wake.
    static GameObject& MakeDormant(GameObject& parent, const std::string& name) {
        auto object = GameObject::Create(name, parent.GetTransform());
        object->SetActive(false);
        auto& rect = object->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta make the child exactly as large as
        // its parent.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        // The local handle ends here, so the returned reference depends on the hierarchy keeping
        // the child alive.
        return *object;
    }
    // Counts 60 frames to the second and adds one, so a tween of the same length has surely ended:
    // 0.5 s becomes 30 + 1 = 31 frames. The cast drops a fraction of a frame.
    void RunSeconds(double seconds) { runner.RunFrames(static_cast<int>(seconds * 60.0) + 1); }
};

// ---- NotificationIcon ----------------------------------------------------------------------------------

TEST_F(UiSharedTest, BadgeShowsTheSumOfItsCountsAndHidesAtZero) {
    auto& badge = MakeDormant(*canvas, "Badge");
    auto& labelObject = MakeDormant(badge, "Label");
    // The label has to be active itself, or it would stay off when its parent badge is switched
    // on.
    labelObject.SetActive(true);
    auto& label = labelObject.AddComponent<engine::Text>();
    auto& icon = badge.AddComponent<corvela::NotificationIcon>();
    badge.SetActive(true);

    struct Step {
        const char* key;
        int value;
        int sum;
        bool shown;
        const char* label;
    };
    // Each key keeps its own count: a=2 and b=3 sum to 5, a=0 leaves 3, and b=0 leaves 0. The last
    // step still expects the label "3", because the text is not rewritten when the badge hides.
    const std::vector<Step> steps{
        {"a", 2, 2, true, "2"}, {"b", 3, 5, true, "5"}, {"a", 0, 3, true, "3"}, {"b", 0, 0, false, "3"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.key) + " = " + std::to_string(step.value));
        icon.Set(step.key, step.value);
        // Lets the scale animation finish, since the scale is compared with exactly 1 or 0 below.
        RunSeconds(0.3);
        EXPECT_EQ(icon.Value(), step.sum);
        EXPECT_EQ(icon.IsShown(), step.shown);
        EXPECT_EQ(label.GetText(), step.label);
        EXPECT_FLOAT_EQ(badge.GetTransform().LocalScale().x, step.shown ? 1.0f : 0.0f);
        EXPECT_TRUE(badge.ActiveSelf()) << "hiding shrinks the badge but leaves it active";
    }
    icon.SetValue(4);
    EXPECT_EQ(icon.Value(), 4) << "Value sets the count under \"_\" beside the others (both 0 now)";
}

// ---- SafeAreaScaler ------------------------------------------------------------------------------------

struct SafeAreaCase {
    const char* name;
    glm::vec2 screen;
    // The order is top, bottom, left, right: {100, 60, 0, 0} takes 100 px off the top, and {0, 0,
    // 100, 60} moves the left edge to 100.
    engine::ScreenInsets insets;
    // Expected safe area in pixels: x, y (bottom), width, height.
    glm::vec4 area;
};

class SafeAreaScalerCases : public UiSharedTest, public testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaScalerCases, FitsThePanelToTheSafeAreaWithTheBottomInsetCapped) {
    const auto& param = GetParam();
    // Screen and insets are set before the panel wakes, because the test runs no frame and reads
    // the fit made on activation.
    events.SetScreenSize(param.screen);
    events.SetSafeAreaInsets(param.insets);
    auto& panel = MakeDormant(*canvas, "Panel");
    auto& scaler = panel.AddComponent<SafeAreaScaler>();
    panel.SetActive(true);

    const auto area = scaler.GetSafeArea();
    EXPECT_FLOAT_EQ(area.min.x, param.area.x);
    EXPECT_FLOAT_EQ(area.min.y, param.area.y);
    EXPECT_FLOAT_EQ(area.size.x, param.area.z);
    EXPECT_FLOAT_EQ(area.size.y, param.area.w);
    auto* rect = scaler.Panel();
    // Anchors are fractions of the screen, so a 40 px bottom edge on a 1920 px screen is expected
    // at 40 / 1920.
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, param.area.y / param.screen.y);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, (param.area.y + param.area.w) / param.screen.y);
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, param.area.x / param.screen.x);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, (param.area.x + param.area.z) / param.screen.x);
}

// The expected bottom edge is the inset capped at 40 px, while the other sides are taken in full.
// With 100 on top and 60 below on a 2340 px screen, the height is 2340 - 100 - 40 = 2200. The
// names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaScalerCases,
    testing::Values(
        SafeAreaCase{"BottomInset100Becomes40", {1080, 1920}, {0, 100, 0, 0}, {0, 40, 1080, 1880}},
        SafeAreaCase{"BottomInset20Stays", {1080, 1920}, {0, 20, 0, 0}, {0, 20, 1080, 1900}},
        SafeAreaCase{"NotchAndHomeIndicator", {1080, 2340}, {100, 60, 0, 0}, {0, 40, 1080, 2200}},
        SafeAreaCase{"NoInsets", {1080, 1920}, {0, 0, 0, 0}, {0, 0, 1080, 1920}},
        SafeAreaCase{"SideInsetsOfALandscapeNotch", {2340, 1080}, {0, 0, 100, 60}, {100, 0, 2180, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiSharedTest, SafeAreaPanelRefitsWhenTheScreenChanges) {
    auto& panel = MakeDormant(*canvas, "Panel");
    auto& scaler = panel.AddComponent<SafeAreaScaler>();
    panel.SetActive(true);
    EXPECT_FLOAT_EQ(scaler.Panel()->AnchorMax().y, 1.0f);
    events.SetScreenSize({1080, 2340});
    events.SetSafeAreaInsets({100, 60, 0, 0});
    // The panel picks up the new screen during a frame, so one has to run before the anchors are
    // read again.
    runner.RunFrames(1);
    // The top inset of 100 px puts the upper edge at 2340 - 100 = 2240, and the bottom inset of 60
    // is capped at 40.
    EXPECT_FLOAT_EQ(scaler.Panel()->AnchorMax().y, 2240.0f / 2340.0f);
    EXPECT_FLOAT_EQ(scaler.Panel()->AnchorMin().y, 40.0f / 2340.0f);
}

TEST_F(UiSharedTest, SafeAreaSimulatesAnIPhoneXInDevelopmentBuildsOnly) {
    events.SetScreenSize({1125, 2436});
    auto& panel = MakeDormant(*canvas, "Panel");
    auto& scaler = panel.AddComponent<SafeAreaScaler>();
    scaler.simulateDevice = corvela::SimDevice::IPhoneX;
    panel.SetActive(true);
    const auto area = scaler.GetSafeArea();
    if (corvela::DefaultPlatformType() == corvela::PlatformType::Editor) {
        // 0.04187192 of the height is 102 px, above the cap; the top edge stays at 0.94581282 of it.
        EXPECT_FLOAT_EQ(area.min.y, 40.0f);
        // The top edge lies near 2304 px, so with the bottom at 40 the height is about 2264.
        // Checking the sum shows that the cap moves the bottom edge alone.
        EXPECT_NEAR(area.min.y + area.size.y, 2436.0f * (0.04187192f + 0.9039409f), 0.01f);
    } else {
        // On other platform types the simulated device is ignored and the panel keeps the full
        // height.
        EXPECT_FLOAT_EQ(area.size.y, 2436.0f);
    }
}

// ---- SlideOutRectangle ---------------------------------------------------------------------------------

struct SlideCase {
    corvela::SlidingDirection direction;
    bool startsOut;
    // Both positions are relative to where the body starts. The one that matches startsOut is
    // therefore (0, 0), and the other is one scaled panel size away.
    glm::vec2 outPosition;
    glm::vec2 inPosition;
};

class SlideOutCases : public UiSharedTest, public testing::WithParamInterface<SlideCase> {};

// The panel is 400 x 200; its body starts at anchored (0, 0), in or out as the case says, scaled 0.5 on x.
TEST_P(SlideOutCases, TogglesBetweenTheOutAndInPlaces) {
    const auto& param = GetParam();
    auto& holder = MakeDormant(*canvas, "Drawer");
    auto& holderRect = *holder.GetComponent<engine::RectTransform>();
    // Anchors that meet in one point make the size delta the real size, unlike the stretched
    // default of MakeDormant.
    holderRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    holderRect.SetSizeDelta({400, 200});
    auto& body = MakeDormant(holder, "Body");
    body.SetActive(true);
    // Halving x shows that travel follows the scaled size: sideways it is 400 * 0.5 = 200, and
    // vertically it stays 200.
    body.GetTransform().SetLocalScale({0.5f, 1.0f, 1.0f});
    auto& slide = holder.AddComponent<corvela::SlideOutRectangle>();
    slide.slidingBody = body.GetComponent<engine::RectTransform>();
    slide.slidingDirection = param.direction;
    slide.isActiveAtStartup = param.startsOut;
    slide.defaultSlidingDuration = 0.5f;
    holder.SetActive(true);

    std::vector<std::string> calls;
    auto on = slide.OnTogglingOn([&] { calls.push_back("on"); });
    auto off = slide.OnTogglingOff([&] { calls.push_back("off"); });
    auto* rect = slide.slidingBody;
    EXPECT_EQ(slide.IsCurrentlyOut(), param.startsOut);

    int arrived = 0;
    slide.SetSliderState(!param.startsOut, [&] { ++arrived; });
    EXPECT_EQ(slide.IsCurrentlyOut(), !param.startsOut) << "the state changes when the slide begins";
    RunSeconds(0.6);
    EXPECT_EQ(arrived, 1);
    // The first slide goes to the state opposite to the starting one, so a body that starts out is
    // expected at its in position.
    const glm::vec2 first = param.startsOut ? param.inPosition : param.outPosition;
    EXPECT_NEAR(rect->AnchoredPosition().x, first.x, 0.01f);
    EXPECT_NEAR(rect->AnchoredPosition().y, first.y, 0.01f);

    slide.SetSliderState(!param.startsOut);  // where it is already: no callback, same place
    RunSeconds(0.6);
    EXPECT_NEAR(rect->AnchoredPosition().x, first.x, 0.01f);

    // This overload passes its own duration of 0.1 s in place of the default 0.5 s, so a wait of
    // 0.2 s is enough.
    slide.SetSliderState(param.startsOut, 0.1f);
    RunSeconds(0.2);
    EXPECT_NEAR(rect->AnchoredPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 0.01f);
    // Two entries for three requests: asking for the state the slider already had raised no event.
    const std::vector<std::string> expected =
        param.startsOut ? std::vector<std::string>{"off", "on"} : std::vector<std::string>{"on", "off"};
    EXPECT_EQ(calls, expected);
}

// Only the last case begins out, which covers the opposite order: its body moves 200 to the left
// to go in, then returns to zero.
INSTANTIATE_TEST_SUITE_P(
    Directions, SlideOutCases,
    testing::Values(SlideCase{corvela::SlidingDirection::Upside, false, {0, 200}, {0, 0}},
                    SlideCase{corvela::SlidingDirection::Downside, false, {0, -200}, {0, 0}},
                    SlideCase{corvela::SlidingDirection::Left, false, {-200, 0}, {0, 0}},
                    SlideCase{corvela::SlidingDirection::Right, true, {0, 0}, {-200, 0}}));

TEST_F(UiSharedTest, SlideToggleForStaysOutForItsTimeThenComesBack) {
    auto& holder = MakeDormant(*canvas, "Drawer");
    auto& body = MakeDormant(holder, "Body");
    body.SetActive(true);
    auto& slide = holder.AddComponent<corvela::SlideOutRectangle>();
    slide.slidingBody = body.GetComponent<engine::RectTransform>();
    slide.slidingDirection = corvela::SlidingDirection::Upside;
    // Travel is this fraction of the body's size plus the additional value, here half of the 1920
    // px height plus 10, or 970.
    slide.normalizedSlidingPart = 0.5f;
    slide.additionalSlideValue = 10.0f;
    slide.defaultSlidingDuration = 0.2f;
    holder.SetActive(true);

    int done = 0;
    engine.GetTime().SetTimeScale(0.5f);  // the wait is unscaled; the slides are not
    slide.ToggleSliderFor(1.0f, [&] { ++done; });
    // At half speed a 0.2 s slide takes 0.4 s of running time, so the body has arrived by now.
    RunSeconds(0.5);
    EXPECT_TRUE(slide.IsCurrentlyOut());
    EXPECT_NEAR(slide.slidingBody->AnchoredPosition().y, 1920.0f * 0.5f + 10.0f, 0.01f);
    RunSeconds(1.0);
    EXPECT_FALSE(slide.IsCurrentlyOut()) << "back in after one unscaled second";
    // Leaves room for the return slide, which again needs 0.4 s, before the completion callback is
    // counted.
    RunSeconds(0.5);
    EXPECT_EQ(done, 1);
    // The extra distance applies both ways: the body comes back that much further in.
    EXPECT_NEAR(slide.slidingBody->AnchoredPosition().y, -10.0f, 0.01f);
}

// ---- AnimatedValue -------------------------------------------------------------------------------------

TEST_F(UiSharedTest, CountingLabelFinishesTheRunningCountBeforeTheNextOne) {
    auto& object = MakeDormant(*canvas, "Counter");
    auto& label = object.AddComponent<engine::Text>();
    auto& counter = object.AddComponent<corvela::AnimatedValue>();
    counter.speed = 1.0f;
    object.SetActive(true);
    int completions = 0;
    auto complete = counter.AnimationComplete([&] { ++completions; });

    counter.Add(100);
    // Stops part of the way through the count, so the shown number lies strictly between 0 and
    // 100.
    RunSeconds(0.2);
    EXPECT_GT(counter.Shown(), 0);
    EXPECT_LT(counter.Shown(), 100);
    // Adding to a running count snaps the display to the old target, 100, and reports that
    // completion before counting on to 150.
    counter.Add(50);
    EXPECT_EQ(counter.Shown(), 100) << "the first count ends at once";
    EXPECT_EQ(completions, 1);
    // Six frames are about a tenth of a second, enough to leave 100 but not to reach 150.
    runner.RunFrames(6);
    EXPECT_GT(counter.Shown(), 100);
    EXPECT_LT(counter.Shown(), 150) << "and the second one counts on from there";
    RunSeconds(1.1);
    EXPECT_EQ(counter.Shown(), 150);
    EXPECT_EQ(label.GetText(), "150");
    EXPECT_EQ(completions, 2);

    // The target is below the shown 150, so this covers counting down.
    counter.SetValue(120);
    RunSeconds(1.1);
    EXPECT_EQ(counter.Value(), 120);
    EXPECT_EQ(label.GetText(), "120");
}

// ---- OneClickButton ------------------------------------------------------------------------------------

TEST_F(UiSharedTest, OneClickButtonTakesOneClickUntilReset) {
    auto& object = MakeDormant(*canvas, "Next");
    // A quarter to three quarters of 1080 x 1920 spans x 270 to 810 and y 480 to 1440, so the tap
    // at (540, 960) lands in the middle.
    object.GetComponent<engine::RectTransform>()->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    object.AddComponent<engine::UiImage>();
    auto& button = object.AddComponent<corvela::OneClickButton>();
    object.SetActive(true);
    int clicks = 0;
    auto subscription = button.OnClick([&] { ++clicks; });
    const glm::vec2 centre{540, 960};
    // Injects a press and a release at one point. The tests count clicks after Process, so several
    // taps can be put into one batch.
    auto tap = [&] {
        events.InjectPointerDown(centre);
        events.InjectPointerUp(centre);
    };
    tap();
    tap();  // a double tap inside one frame
    events.Process();
    EXPECT_EQ(clicks, 1);
    tap();
    events.Process();
    EXPECT_EQ(clicks, 1);
    // Resetting allows a single further click: of the next two taps one counts, giving 2 and not
    // 3.
    button.ResetButton();
    tap();
    tap();
    events.Process();
    EXPECT_EQ(clicks, 2);
}

// ---- SmartHintButton -----------------------------------------------------------------------------------

class CountingHint final : public corvela::SmartHintButton {
public:
    // Tallies of the hooks below, which replace the base versions and do nothing else.
    int subscribed = 0, unsubscribed = 0, inits = 0;
    // Left empty because the test calls TryShow and TryHide itself; the using declarations make
    // them public for that.
    void OnClick() override {}
    using SmartHintButton::TryHide;
    using SmartHintButton::TryShow;

protected:
    void Subscribe() override { ++subscribed; }
    void Init() override { ++inits; }
    void Unsubscribe() override { ++unsubscribed; }
};

TEST_F(UiSharedTest, HintButtonPopsItsHintInAndOut) {
    auto& object = MakeDormant(*canvas, "HintButton");
    auto& hint = MakeDormant(object, "Hint");
    auto& button = object.AddComponent<CountingHint>();
    // The hint is assigned while the button is inactive, so it is known when the button wakes.
    button.hintObject = &hint;
    object.SetActive(true);
    runner.RunFrames(1);
    EXPECT_EQ(button.subscribed, 1);

    button.TryShow();
    button.TryShow();  // already shown
    EXPECT_TRUE(hint.ActiveSelf());
    // Init runs when a show takes effect, so the repeated call above did not add to it.
    EXPECT_EQ(button.inits, 1);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(hint.GetTransform().LocalScale().x, 1.0f);
    button.TryHide();
    // The state flips as soon as hiding starts, but the hint object stays active until the shrink
    // has ended.
    EXPECT_FALSE(button.IsActive());
    RunSeconds(0.2);
    EXPECT_FALSE(hint.ActiveSelf());

    button.TryShow();
    button.TryHide();
    button.TryShow();  // while the shrink still runs: a punch from full size instead of a pop from nothing
    EXPECT_FLOAT_EQ(hint.GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(hint.ActiveSelf());
    // Two more shows took effect since the first, one from hidden and one that interrupted the
    // shrink, so the count goes from 1 to 3.
    EXPECT_EQ(button.inits, 3);
    auto kept = engine::SharedFrom(button);  // readable after its object is gone
    engine::Object::DestroyImmediate(object);
    // Destroying the object unsubscribes before the call returns; no frame is run in between.
    EXPECT_EQ(kept->unsubscribed, 1);
}

}  // namespace
