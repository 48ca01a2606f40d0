/*
 * Opens, hides and closes windows through the UI builder in a small test world and checks their
 * events, their place in the scene and their removal. The test windows mostly derive from a
 * counting base that tallies lifecycle events, and differ in the fader, options or rules they
 * carry. Setup registers the classes and writes their templates before starting the world; tests
 * then create windows and run frames so that faders and deferred destruction can finish. The last
 * test stands apart and reads root types from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "framework/Ui/WindowWithOptions.h"
#include "framework/Ui/detail/CloudsTransition.h"
#include "framework/Ui/detail/InfoPopUp.h"
#include "framework/Ui/detail/UiBackground.h"
#include "framework/Ui/detail/UiRoot.h"
#include "framework/Ui/detail/UiTweens.h"
#include "framework/Ui/detail/WindowNotFoundException.h"
#include "tests/framework/Ui/UiTestWorld.h"

namespace {

using corvela::UiRootType;

/// Counts its events; the test windows below derive from it.
template <class Base>
class Counting : public Base {
public:
    // Opening and closing count the start of a transition, opened and closed its end, so a test
    // can tell a running fade from a finished one.
    int opening = 0, opened = 0, closing = 0, closed = 0;

protected:
    void Awake() override {
        // The base wakes first, before this class subscribes to its events.
        Base::Awake();
        // The explicit this-> is needed because the base is a template parameter, so its members
        // are not found by plain name.
        subscriptions[0] = this->OnOpening([this] { ++opening; });
        subscriptions[1] = this->OnOpened([this] { ++opened; });
        subscriptions[2] = this->OnClosing([this] { ++closing; });
        subscriptions[3] = this->OnClosed([this] { ++closed; });
    }

private:
    // Held as members so the handles last as long as the window whose counters the lambdas change.
    engine::Subscription subscriptions[4];
};

class PlainWindow : public Counting<corvela::Window> {};
// Registered like the others, but setup writes no template for it, so creating it has to fail.
class MissingWindow : public corvela::Window {};
class SlidingWindow : public Counting<corvela::Window> {};
class CloudyWindow : public Counting<corvela::Window> {};
class StaticWindow : public Counting<corvela::Window> {
public:
    // Makes Close leave the window open, as the close test checks.
    bool IsStatic() const override { return true; }
};
class BackWindow : public Counting<corvela::Window> {
public:
    // Lets a tap on the background behind the window close it.
    bool CloseOnBackgroundClick() const override { return true; }
};

struct CountOptions : corvela::IWindowOptions {
    // A default other than zero tells a freshly made options object from one that a test filled
    // in.
    int value = 7;
};
// Has no relation to CountOptions beyond the shared interface, so OptionsWindow must refuse it.
struct OtherOptions : corvela::IWindowOptions {};

class OptionsWindow : public Counting<corvela::WindowWithOptions<CountOptions>> {
public:
    int prepared = 0;
    bool shownBeforePrepare = false;
    void Prepare() override {
        ++prepared;
        // Records whether the opening event had already been raised, which fixes the order: show
        // first, then prepare.
        shownBeforePrepare = opening > 0;
    }
};

class UiBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        corvela::RegisterWindow<PlainWindow>(world.registry, "PlainWindow");
        corvela::RegisterWindow<MissingWindow>(world.registry, "MissingWindow");
        corvela::RegisterWindow<SlidingWindow>(world.registry, "SlidingWindow");
        corvela::RegisterWindow<CloudyWindow>(world.registry, "CloudyWindow");
        corvela::RegisterWindow<StaticWindow>(world.registry, "StaticWindow");
        corvela::RegisterWindow<BackWindow>(world.registry, "BackWindow");
        corvela::RegisterWindow<OptionsWindow>(world.registry, "OptionsWindow");
        world.WriteWindow("PlainWindow");
        // The second argument is extra JSON for the template and brings its own leading comma.
        // This fader starts 500 units away and runs for 0.2 s, which the waits in the tests are
        // based on.
        world.WriteWindow("SlidingWindow", R"(, {"type": "BottomUpFader", "delta": 500, "duration": 0.2})");
        world.WriteWindow("CloudyWindow", R"(, {"type": "CloudsFader", "duration": 1})");
        world.WriteWindow("StaticWindow");
        world.WriteWindow("BackWindow");
        world.WriteWindow("OptionsWindow");
        // Comes last, so the world starts with the registrations and template files in place.
        world.Start();
    }

    int LogCount(const std::string& text) {
        int n = 0;
        // The comparison yields 0 or 1, so this adds up the records whose whole text matches.
        for (const auto& record : world.log->Records()) n += record.text == text;
        return n;
    }

    ui_test::UiWorld world;
};

TEST_F(UiBuilderTest, TemplateIsLoadedOnceAndEveryWindowIsListedUnderTheWindowsParent) {
    auto first = world.builder->CreateWindow<PlainWindow>();
    auto second = world.builder->CreateWindow<PlainWindow>();
    // Two windows come from one load, because the template is cached after the first.
    EXPECT_EQ(LogCount("loading UI/PlainWindow"), 1);
    EXPECT_TRUE(corvela::UiBuilder::IsCached("PlainWindow"));
    EXPECT_NE(first, second);
    // Windows are listed in the order they were created.
    EXPECT_EQ(world.builder->CurrentWindows(),
              (std::vector<std::shared_ptr<corvela::Window>>{first, second}));
    EXPECT_EQ(first->GetGameObject().Parent(), world.root->Find("Windows"));
    EXPECT_EQ(first->opening, 1);
    EXPECT_EQ(first->opened, 1);  // the default fader completes at once
    EXPECT_TRUE(world.builder->IsAnyWindowsOpened());
}

TEST_F(UiBuilderTest, MissingTemplateOrRootThrowsAndLeavesNothing) {
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
    try {
        world.builder->CreateWindow<MissingWindow>();
        FAIL() << "expected WindowNotFoundException";
    } catch (const corvela::WindowNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Can't find window prefab for: MissingWindow");
    }
    // A name not found is looked up again: the template may have been added since.
    EXPECT_THROW(world.builder->CreateWindow<MissingWindow>(), corvela::WindowNotFoundException);
    EXPECT_EQ(LogCount("loading UI/MissingWindow"), 2);

    try {
        // The template exists this time, but the test world has no root of type Global.
        world.builder->CreateWindow<PlainWindow>(UiRootType::Global);
        FAIL() << "expected a missing root";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not find UiRoot of type Global");
    }
    // Neither failure may leave a trace: no entry in the list of open windows and no child under
    // their parent.
    EXPECT_FALSE(world.builder->IsAnyWindowsOpened());
    EXPECT_EQ(world.root->Find("Windows")->ChildCount(), 0u);
}

TEST_F(UiBuilderTest, OptionsDecideWhetherPrepareRuns) {
    auto withoutOptions = world.builder->CreateWindow<OptionsWindow>();
    // Without options the window is still shown; only Prepare is skipped.
    EXPECT_EQ(withoutOptions->opening, 1);
    EXPECT_EQ(withoutOptions->prepared, 0);
    EXPECT_EQ(withoutOptions->Options(), nullptr);

    auto options = std::make_shared<CountOptions>();
    options->value = 3;
    auto withOptions = world.builder->CreateWindowWithOptions<OptionsWindow>(options);
    EXPECT_EQ(withOptions->prepared, 1);
    EXPECT_TRUE(withOptions->shownBeforePrepare);
    // Compares pointers, so the window has to hold the very object that was passed in.
    EXPECT_EQ(withOptions->Options(), options);

    // Null handed to ShowWithOptions means a fresh default options object.
    withoutOptions->ShowWithOptions(nullptr);
    ASSERT_NE(withoutOptions->Options(), nullptr);
    EXPECT_EQ(withoutOptions->Options()->value, 7);
    // This is the first Prepare for this window, as its creation without options did not run one.
    EXPECT_EQ(withoutOptions->prepared, 1);
}

TEST_F(UiBuilderTest, RefusedOptionsLeaveTheWindowListedButUnshown) {
    // The refusal is logged, not thrown: the window is created and returned, but its opening event
    // stays at 0. The expected text spells out the class names, so renaming those types means
    // changing it as well.
    auto wrong = world.builder->CreateWindowWithOptions<OptionsWindow>(std::make_shared<OtherOptions>());
    EXPECT_EQ(wrong->opening, 0);
    EXPECT_EQ(wrong->prepared, 0);
    EXPECT_TRUE(
        world.log->Has(engine::LogLevel::Error,
                       "Error while opening window OptionsWindow ((anonymous namespace)::OptionsWindow): "
                       "options must have type "
                       "(anonymous namespace)::CountOptions but have (anonymous namespace)::OtherOptions"))
        << ::testing::PrintToString(world.log->Texts(engine::LogLevel::Error));

    // PlainWindow takes no options at all, which is reported with a different message from a wrong
    // type.
    auto plain = world.builder->CreateWindowWithOptions<PlainWindow>(std::make_shared<CountOptions>());
    EXPECT_EQ(plain->opening, 0);
    EXPECT_TRUE(world.log->Contains("can not parse any options, use Window<T> instead"));
    EXPECT_EQ(world.builder->CurrentWindows().size(), 2u);
}

TEST_F(UiBuilderTest, BackgroundSitsBehindItsWindowAndTakesOneClick) {
    // The last argument asks for a background, which appears as a sibling just before the window.
    auto window = world.builder->CreateWindow<BackWindow>(UiRootType::Local, nullptr, true);
    auto* windows = world.root->Find("Windows");
    ASSERT_EQ(windows->ChildCount(), 2u);
    // Holding a shared pointer keeps the object readable, so IsDestroyed can be asked after it has
    // left the scene.
    auto background = engine::SharedFrom(windows->GetChild(0));
    EXPECT_EQ(&windows->GetChild(1), &window->GetGameObject());
    ASSERT_NE(background->GetComponent<corvela::UiBackground>(), nullptr);

    world.TapAt({60.0f, 60.0f});  // a corner: outside the 400 x 300 window, on its background
    EXPECT_EQ(window->closing, 1);
    EXPECT_FALSE(world.builder->IsAnyWindowsOpened());
    // Closing drops the window from the list at once, but the two objects are destroyed only when
    // a frame has run.
    world.runner.RunFrames(1);
    EXPECT_TRUE(background->IsDestroyed());
    EXPECT_TRUE(window->IsDestroyed());

    // The one-click rule itself, on a background whose window does not go away.
    auto object =
        world.instantiator->Instantiate("UI/Parts/Background", windows->GetComponent<engine::Transform>());
    auto* back = object->GetComponent<corvela::UiBackground>();
    int clicks = 0;
    back->ClickAction = [&clicks] { ++clicks; };
    world.Tap(*object);
    world.Tap(*object);
    // A direct call is bound by the same rule as a tap, so the total stays at 1 after three
    // attempts.
    back->Click();
    EXPECT_EQ(clicks, 1);
    back->MakeTransparent();
    EXPECT_EQ(object->GetComponent<engine::UiImage>()->Colour(), glm::vec4(0.0f));
}

TEST_F(UiBuilderTest, CloseRunsOnceHideKeepsTheWindowAndStaticWindowsStay) {
    auto window = world.builder->CreateWindow<SlidingWindow>();
    // The fader takes 0.2 s, so 0.3 s covers one whole transition here and in the waits below.
    world.RunSeconds(0.3);
    ASSERT_EQ(window->opened, 1);

    window->Hide();
    world.RunSeconds(0.3);
    EXPECT_FALSE(window->GetGameObject().ActiveSelf());
    EXPECT_TRUE(window->IsHidden());
    // A hidden window is inactive but still counts as open, which is what sets Hide apart from
    // Close.
    EXPECT_EQ(world.builder->CurrentWindows().size(), 1u);
    window->Show();
    world.RunSeconds(0.3);
    EXPECT_TRUE(window->GetGameObject().ActiveSelf());
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(window->opened, 2);

    window->Close();
    window->Close();  // during the fade-out
    EXPECT_EQ(window->closing, 1);
    // The window leaves the list as soon as closing begins, while the closed event waits for the
    // fade to end.
    EXPECT_FALSE(world.builder->IsAnyWindowsOpened());
    EXPECT_EQ(window->closed, 0);
    world.RunSeconds(0.3);
    EXPECT_EQ(window->closed, 1);
    EXPECT_TRUE(window->IsDestroyed());

    auto fixed = world.builder->CreateWindow<StaticWindow>();
    fixed->Close();
    // Gives a deferred destruction time to happen, so the checks below would notice one.
    world.runner.RunFrames(2);
    EXPECT_EQ(fixed->closing, 0);
    EXPECT_FALSE(fixed->IsDestroyed());
    EXPECT_EQ(world.builder->FindWindow<StaticWindow>(), fixed);
}

TEST_F(UiBuilderTest, BottomUpFaderComesFromBelowAndLeavesItsPlaceAsItWas) {
    auto window = world.builder->CreateWindow<SlidingWindow>();
    auto& object = window->GetGameObject();
    // The fader's delta of 500 puts the window that far below its place before any frame has run.
    EXPECT_FLOAT_EQ(corvela::detail::LocalPlacement(object).y, -500.0f);
    EXPECT_EQ(window->opened, 0);
    world.RunSeconds(0.1);
    EXPECT_EQ(window->opened, 0);
    // With the 0.1 s already run this passes the 0.2 s fade, so the window is open and back at its
    // own height.
    world.RunSeconds(0.15);
    EXPECT_EQ(window->opened, 1);
    EXPECT_FLOAT_EQ(corvela::detail::LocalPlacement(object).y, 0.0f);

    window->Hide();
    world.RunSeconds(0.1);
    EXPECT_LT(corvela::detail::LocalPlacement(object).y, -1.0f);
    world.RunSeconds(0.15);
    // Once hidden, the window is put back at y = 0, so the next show starts from its real place
    // and the offset does not build up.
    EXPECT_FLOAT_EQ(corvela::detail::LocalPlacement(object).y, 0.0f);
    EXPECT_EQ(window->opened, 1);
}

TEST_F(UiBuilderTest, InfoPopUpsDropDuplicatesAndCloseOnUnscaledTime) {
    // With scaled time stopped, the pop-ups can close only if they count unscaled time.
    world.engineInstance.GetTime().SetTimeScale(0.0f);  // paused
    world.builder->ShowInfoPopUp("Saved");
    world.runner.RunFrames(1);
    world.builder->ShowInfoPopUp("Saved");
    world.builder->ShowInfoPopUp("Other");
    // The checks come after a frame, by which time the repeated "Saved" is gone and two pop-ups
    // are left.
    world.runner.RunFrames(1);

    auto* popUps = world.root->Find("PopUps");
    ASSERT_EQ(popUps->ChildCount(), 2u);
    EXPECT_EQ(popUps->GetChild(0).GetComponent<corvela::InfoPopUp>()->ShownText(), "Saved");
    EXPECT_EQ(popUps->GetChild(1).GetComponent<corvela::InfoPopUp>()->ShownText(), "Other");
    EXPECT_EQ(world.builder->CurrentWindows().size(), 2u);  // the duplicate is not listed as open

    // Both pop-ups are still open after 2.5 s and gone after another 1.0 s, so their time on
    // screen ends between the two checks.
    world.RunSeconds(2.5);
    EXPECT_EQ(world.builder->CurrentWindows().size(), 2u);
    world.RunSeconds(1.0);
    EXPECT_FALSE(world.builder->IsAnyWindowsOpened());
    EXPECT_EQ(popUps->ChildCount(), 0u);
}

TEST_F(UiBuilderTest, CloudsFaderChangesTheWindowUnderTheCloudsOnUnscaledTime) {
    // The animator is set to unscaled time because the test stops scaled time below, and the
    // transition must still advance.
    auto clouds = world.Instantiate(nlohmann::ordered_json::parse(R"({
        "name": "Clouds",
        "components": [{"type": "Canvas", "sortOrder": 100},
                       {"type": "Animator", "controller": "Animators/CloudsTransition", "updateMode": "UnscaledTime"},
                       {"type": "CloudsTransition"}],
        "children": [{"name": "CloudsLeft", "components": [{"type": "RectTransform"}]},
                     {"name": "CloudsRight", "components": [{"type": "RectTransform"}]}]})"));
    auto* animator = clouds->GetComponent<engine::Animator>();
    world.engineInstance.GetTime().SetTimeScale(0.0f);

    auto window = world.builder->CreateWindow<CloudyWindow>();
    // The window stays inactive until the clouds cover the screen, and the animator flag is raised
    // at once to bring them in.
    EXPECT_FALSE(window->GetGameObject().ActiveSelf());
    EXPECT_TRUE(animator->GetBool("CloudTransitionFX"));
    // The fader lasts 1 s: at 0.9 s nothing has opened, and after 0.2 s more the window is active
    // and the flag is lowered again.
    world.RunSeconds(0.9);
    EXPECT_EQ(window->opened, 0);
    world.RunSeconds(0.2);
    EXPECT_EQ(window->opened, 1);
    EXPECT_TRUE(window->GetGameObject().ActiveSelf());
    EXPECT_FALSE(animator->GetBool("CloudTransitionFX"));

    window->Close();
    EXPECT_TRUE(animator->GetBool("CloudTransitionFX"));
    // Closing takes the same path: the flag goes up, and the closed event comes after the full
    // second.
    world.RunSeconds(1.1);
    EXPECT_EQ(window->closed, 1);
    EXPECT_FALSE(animator->GetBool("CloudTransitionFX"));
    // Destruction follows the closed event and needs one more frame.
    world.runner.RunFrames(1);
    EXPECT_TRUE(window->IsDestroyed());

    // Without clouds in the scene the change is immediate.
    engine::Object::DestroyImmediate(*clouds);
    auto plain = world.builder->CreateWindow<CloudyWindow>();
    // No frame is run here, so the event must have come inside CreateWindow.
    EXPECT_EQ(plain->opened, 1);
}

TEST(UiRootContent, TheRootTypeIsItsNameOrItsWholeNumberAndNothingElse) {
    struct Case {
        // JSON text pasted in as it stands, so string cases carry their own quotes.
        const char* value;
        std::optional<UiRootType> type;  // none: the instantiation fails at the field
    };
    // Accepted are the two exact names and the integers 0 and 1, with -0 read as 0. Refused are a
    // name in the wrong case, integers out of range, the fraction form 1.0, a boolean, an array
    // and a number in quotes.
    for (const Case& c :
         {Case{R"("Global")", UiRootType::Global}, Case{R"("Local")", UiRootType::Local},
          Case{"0", UiRootType::Global}, Case{"1", UiRootType::Local}, Case{"-0", UiRootType::Global},
          Case{R"("global")", std::nullopt}, Case{"2", std::nullopt}, Case{"-1", std::nullopt},
          Case{"1.0", std::nullopt}, Case{"true", std::nullopt}, Case{"[1]", std::nullopt},
          Case{R"("1")", std::nullopt}}) {
        // Each case gets its own world, so a failed instantiation cannot affect the next one.
        ui_test::UiWorld world;
        const auto node = nlohmann::ordered_json::parse(
            std::string(R"({"components": [{"type": "UiRoot", )") + R"("rootType": )" + c.value + "}]}");
        if (!c.type) {
            try {
                world.instantiator->InstantiateJson(node, {});
                // Records the failure without leaving the test, so the remaining cases still run.
                ADD_FAILURE() << c.value << " was accepted";
            } catch (const engine::ResourceError& e) {
                // The message has to repeat the value as it was written, for example "(0 or 1),
                // not 1.0".
                EXPECT_NE(e.Message().find(std::string("(0 or 1), not ") + c.value), std::string::npos)
                    << e.what();
            }
            continue;
        }
        const auto root = world.instantiator->InstantiateJson(node, {});
        EXPECT_EQ(root->GetComponent<corvela::UiRoot>()->Type(), *c.type) << c.value;
    }
}

}  // namespace
