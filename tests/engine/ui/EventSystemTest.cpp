/*
 * Sends pointer presses, moves and releases through the UI event system and checks which button is
 * clicked. Injected events wait in a queue until Process() is called or the runner steps a frame.
 * The fixture records clicks by button name in one list, which the tests compare with the expected
 * order. The tests cover which graphic is topmost, what lets a press pass through, how press and
 * release pair up, button states and tints, and what gameplay code is told about presses on UI.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Button;
using engine::CanvasGroup;
using engine::GameObject;
using engine::SelectionState;

namespace {

/// Buttons that record their clicks by name.
class Clicks : public ui_test::UiTest {
protected:
    // Names in the order the clicks arrived; tests that loop over cases clear it in between.
    std::vector<std::string> clicked;
    // Holds the click subscriptions for as long as the fixture lives, well past the end of
    // MakeButton().
    std::vector<engine::Subscription> subscriptions;

    // The image is what a press hits, and the button on the same object handles it. The handler
    // copies the name, since the argument may be a temporary that is gone by the time of the
    // click. It is registered before a handler that a test adds to the returned button.
    Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
        engine::UiImage& image = MakeImage(parent, name, min, size);
        Button& button = image.GetGameObject().AddComponent<Button>();
        subscriptions.push_back(button.OnClick([this, name] { clicked.push_back(name); }));
        return button;
    }
};

// Lower covers 100 to 400 on both axes and Upper 250 to 550, so (300, 300) lies in both and goes
// to the later sibling. Four taps give three clicks.
TEST_F(Clicks, TheLastSiblingDrawnOnTopTakesThePress) {
    GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Lower", {100, 100}, {300, 300});
    MakeButton(canvas, "Upper", {250, 250}, {300, 300});

    Tap(Screen({300, 300}));  // both overlap here
    Tap(Screen({150, 150}));  // only the lower one
    Tap(Screen({500, 500}));  // only the upper one
    Tap(Screen({700, 700}));  // nothing
    EXPECT_EQ(clicked, (std::vector<std::string>{"Upper", "Lower", "Upper"}));

    // Reordering the siblings changes which one is on top.
    canvas.Find("Lower")->SetSiblingIndex(1);
    // At index 1 Lower is the last of the two siblings.
    Tap(Screen({300, 300}));
    EXPECT_EQ(clicked.back(), "Lower");
}

// Sort order decides first, and the order of enabling breaks ties. With 5 against 0 Top wins,
// although it was created first and would lose a tie.
TEST_F(Clicks, HigherSortOrderCanvasesAreOnTopWhateverTheirCreationOrder) {
    GameObject& top = MakeCanvas("Top", 5);
    GameObject& bottom = MakeCanvas("Bottom", 0);
    MakeButton(top, "OnTop", {100, 100}, {200, 200});
    MakeButton(bottom, "Below", {100, 100}, {200, 200});
    Tap(Screen({150, 150}));
    EXPECT_EQ(clicked, std::vector<std::string>{"OnTop"});

    // Equal sort orders: the canvas enabled last draws last and is on top.
    top.GetComponent<engine::Canvas>()->SetSortOrder(0);
    Tap(Screen({150, 150}));
    EXPECT_EQ(clicked.back(), "Below");
    // Switching the object off and on enables its canvas anew, which makes it the last one
    // enabled.
    top.SetActive(false);
    top.SetActive(true);
    Tap(Screen({150, 150}));
    EXPECT_EQ(clicked.back(), "OnTop");
    EXPECT_EQ(top.GetComponent<engine::Canvas>()->RenderOrder(), 1);
    EXPECT_EQ(bottom.GetComponent<engine::Canvas>()->RenderOrder(), 0);
}

// The cover is made after the button and spans 0 to 500, so it lies over the whole button. An
// active, enabled image that accepts raycasts stops the press, even if it is transparent or its
// own button cannot be clicked.
TEST_F(Clicks, WhatLiesOnTopDecidesWhetherTheButtonBelowGetsThePress) {
    struct Case {
        const char* cover;
        std::function<void(GameObject& canvas)> make;
        bool reachesBelow;
    };
    const Case cases[] = {
        {"a plain panel image",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500});
         },
         false},
        {"an image that is no raycast target",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500}).SetRaycastTarget(false);
         },
         true},
        {"a group that lets raycasts through",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500})
                 .GetGameObject()
                 .AddComponent<CanvasGroup>()
                 .SetBlocksRaycasts(false);
         },
         true},
        {"a fully transparent group that still blocks",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500})
                 .GetGameObject()
                 .AddComponent<CanvasGroup>()
                 .SetAlpha(0);
         },
         false},
        {"a non-interactable button",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500})
                 .GetGameObject()
                 .AddComponent<Button>()
                 .SetInteractable(false);
         },
         false},
        {"a button in a non-interactable group",
         [](GameObject& c) {
             GameObject& o = MakeImage(c, "Cover", {0, 0}, {500, 500}).GetGameObject();
             o.AddComponent<Button>();
             o.AddComponent<CanvasGroup>().SetInteractable(false);
         },
         false},
        {"a disabled button component",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500})
                 .GetGameObject()
                 .AddComponent<Button>()
                 .SetEnabled(false);
         },
         false},
        {"an inactive panel",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500}).GetGameObject().SetActive(false);
         },
         true},
        {"a disabled image",
         [](GameObject& c) {
             MakeImage(c, "Cover", {0, 0}, {500, 500}).SetEnabled(false);
         },
         true},
    };
    for (const Case& c : cases) {
        GameObject& canvas = MakeCanvas(c.cover);
        MakeButton(canvas, "Below", {100, 100}, {200, 200});
        c.make(canvas);
        clicked.clear();
        Tap(Screen({150, 150}));
        EXPECT_EQ(!clicked.empty(), c.reachesBelow) << c.cover;
        // Where the cover lets the press through, the image of the button below takes it.
        EXPECT_EQ(events.PressTakenByUi(), true) << c.cover << ": the press landed on UI either way";
        // Otherwise the canvas of this case would still lie over the same spot and could take the
        // next tap.
        engine::Object::DestroyImmediate(canvas);
    }
}

// The panel's group lets raycasts through for everything inside it, so the first tap passes the
// inner button and reaches Behind, which index 0 puts below the panel. Once the inner button has a
// group that ignores its parents, only that group's own settings count, and the button takes the
// second tap.
TEST_F(Clicks, GroupsThatIgnoreTheirParentsStartTheChainAfresh) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeBox(canvas, "Panel", {0, 0}, {600, 600});
    panel.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Button& inside = MakeButton(panel, "Inside", {100, 100}, {200, 200});
    MakeButton(canvas, "Behind", {0, 0}, {1000, 1000}).GetGameObject().SetSiblingIndex(0);

    Tap(Screen({150, 150}));
    EXPECT_EQ(clicked, std::vector<std::string>{"Behind"});
    inside.GetGameObject().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
    Tap(Screen({150, 150}));
    EXPECT_EQ(clicked.back(), "Inside");
}

// The button that took the press keeps it while the pointer wanders, so sliding out and back still
// clicks. A release anywhere else ends the press without a click, even over another button.
TEST_F(Clicks, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    GameObject& canvas = MakeCanvas();
    Button& a = MakeButton(canvas, "A", {100, 100}, {200, 200});
    MakeButton(canvas, "B", {400, 100}, {200, 200});
    const glm::vec2 onA = Screen({150, 150});
    const glm::vec2 onB = Screen({450, 150});
    const glm::vec2 away = Screen({900, 900});

    struct Case {
        const char* gesture;
        std::vector<std::pair<char, glm::vec2>> steps;  // d(own), m(ove), u(p)
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"tap", {{'d', onA}, {'u', onA}}, {"A"}},
        {"release outside", {{'d', onA}, {'u', away}}, {}},
        {"slide out and back in", {{'d', onA}, {'m', away}, {'m', onA}, {'u', onA}}, {"A"}},
        {"press outside, release inside", {{'d', away}, {'u', onA}}, {}},
        {"press on A, release on B", {{'d', onA}, {'m', onB}, {'u', onB}}, {}},
    };
    for (const Case& c : cases) {
        clicked.clear();
        for (const auto& [kind, at] : c.steps) {
            if (kind == 'd') events.InjectPointerDown(at);
            if (kind == 'm') events.InjectPointerMove(at);
            if (kind == 'u') events.InjectPointerUp(at);
        }
        // One call works through the whole gesture, so its steps count in order even when they
        // arrive together.
        events.Process();
        EXPECT_EQ(clicked, c.clicks) << c.gesture;
    }

    // The pressed look shows only while the pointer is down and inside.
    a.SetColours({.fadeDuration = 0});
    events.InjectPointerDown(onA);
    events.Process();
    EXPECT_EQ(a.State(), SelectionState::Pressed);
    EXPECT_FLOAT_EQ(a.VisualScale(), 0.95f);
    events.InjectPointerMove(away);
    events.Process();
    EXPECT_EQ(a.State(), SelectionState::Normal);
    events.InjectPointerUp(away);
    events.Process();
    EXPECT_FLOAT_EQ(a.VisualScale(), 1.0f);
}

// Uses a pressed red of 0.5 and a fade of 0.1 seconds to tell three moments apart: just pressed,
// fully faded and disabled.
TEST_F(Clicks, TintsFadeOverUnscaledTimeAndShowDisabledButtons) {
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Play", {100, 100}, {200, 200});
    engine::UiImage& image = *button.GetGameObject().GetComponent<engine::UiImage>();
    engine::ColourBlock colours;
    colours.pressed = {0.5f, 0.5f, 0.5f, 1};
    colours.fadeDuration = 0.1f;
    button.SetColours(colours);
    runner.Step();
    engine.GetTime().SetTimeScale(0);  // a paused game still animates its buttons

    events.InjectPointerDown(Screen({150, 150}));
    runner.Step();  // the Input phase handles the press
    EXPECT_EQ(button.State(), SelectionState::Pressed);
    EXPECT_GT(image.Tint().r, 0.5f) << "fading, not switched";
    // At a time scale of 0 a fade on scaled time would stand still. Reaching 0.5 shows that the
    // tint runs on unscaled time.
    runner.RunFrames(10);
    EXPECT_FLOAT_EQ(image.Tint().r, 0.5f);

    // Only queued here: the release is handled in the next frame, when the button is already
    // switched off.
    events.InjectPointerUp(Screen({150, 150}));
    button.SetInteractable(false);
    runner.RunFrames(10);
    EXPECT_EQ(button.State(), SelectionState::Disabled);
    EXPECT_EQ(image.Tint(), colours.disabled);
    EXPECT_TRUE(clicked.empty()) << "it became non-interactable before the release was handled";
}

// Follows one press through its life. It counts as taken in the frame it starts, while it is held
// and in the frame of its release, and no longer one frame later. Gameplay code that skips input
// while this holds therefore skips the release too. The call without an argument asks about
// presses in general, the one with an id about that pointer.
TEST_F(Clicks, TheFrameLoopDeliversEventsAndReportsPressesOnUi) {
    GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Play", {100, 100}, {200, 200});

    events.InjectPointerDown(Screen({150, 150}), 3);
    runner.Step();
    EXPECT_TRUE(events.PressTakenByUi());
    EXPECT_TRUE(events.PressTakenByUi(3));
    EXPECT_TRUE(events.IsPointerOverUi());
    runner.Step();
    EXPECT_TRUE(events.PressTakenByUi()) << "held since a press on UI";
    events.InjectPointerUp(Screen({150, 150}), 3);
    runner.Step();
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
    EXPECT_TRUE(events.PressTakenByUi()) << "released this frame";
    runner.Step();
    EXPECT_FALSE(events.PressTakenByUi());
    EXPECT_FALSE(events.IsPointerOverUi()) << "a lifted finger is over nothing";

    // A press on empty screen belongs to gameplay.
    events.InjectPointerDown(Screen({800, 800}), 4);
    runner.Step();
    EXPECT_FALSE(events.PressTakenByUi());
    EXPECT_FALSE(events.PressTakenByUi(4));
    EXPECT_FALSE(events.IsPointerOverUi());
    // A query for a given point does not depend on the pointer: pointer 4 is over empty screen,
    // yet the button's spot counts as UI.
    EXPECT_TRUE(events.IsPointerOverUi(Screen({150, 150})));
    EXPECT_FALSE(events.IsPointerOverUi({-5, 10})) << "off screen";
}

// Both events are handled in one step, so nothing is held when it ends. Looking at held pointers
// alone would miss this press, and gameplay would react to a tap meant for the button.
TEST_F(Clicks, PressTakenThisFrameCountsAPressReleasedInTheSameFrame) {
    GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Play", {100, 100}, {200, 200});
    events.InjectPointerDown(Screen({150, 150}));
    events.InjectPointerUp(Screen({150, 150}));
    runner.Step();
    EXPECT_TRUE(events.PressTakenByUi());
}

// The label fills the button, so text and image both lie under (300, 200). As a text is no raycast
// target unless told to be, the first hit is the button's image.
TEST_F(Clicks, LabelsLetPressesThroughToTheirButtonUnlessTheyAreTargets) {
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Play", {100, 100}, {400, 200});
    GameObject& label =
        MakeElement(button.GetGameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Text& text = label.AddComponent<engine::Text>();
    text.SetText("Play");
    auto hit = events.Raycast(Screen({300, 200}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->graphic, button.GetGameObject().GetComponent<engine::UiImage>());

    // Now the text is hit first, but the handler is searched for upwards from it, so the tap still
    // clicks the button. RaycastAll() then finds two graphics, the text and the image.
    text.SetRaycastTarget(true);
    hit = events.Raycast(Screen({300, 200}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->graphic, &text);
    EXPECT_EQ(hit->handler, &button) << "the nearest handler above the label";
    Tap(Screen({300, 200}));
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
    EXPECT_EQ(events.RaycastAll(Screen({300, 200})).size(), 2u);
}

// Broken has two handlers, the recorder from MakeButton() and the one that throws. The exception
// must end up in the log and not leave the event system, so that Broken is still recorded and the
// later press on Fine gets its click.
TEST_F(Clicks, AFailingClickHandlerIsLoggedAndLaterEventsStillArrive) {
    GameObject& canvas = MakeCanvas();
    Button& broken = MakeButton(canvas, "Broken", {100, 100}, {200, 200});
    MakeButton(canvas, "Fine", {400, 100}, {200, 200});
    // Kept in a variable so that the subscription lasts through the taps below.
    auto failing = broken.OnClick([] { throw std::runtime_error("click failed"); });
    Tap(Screen({150, 150}));
    events.InjectPointerDown(Screen({450, 150}));
    events.InjectPointerUp(Screen({450, 150}));
    events.Process();
    EXPECT_TRUE(log->Contains("click failed"));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Broken", "Fine"}));
}

// The press has been handled by the time the button goes, so the event system has a pressed target
// that no longer exists. The move and release that follow, 10 units away, must not reach it or
// produce a click.
TEST_F(Clicks, AButtonDestroyedWhilePressedIsForgotten) {
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Gone", {100, 100}, {200, 200});
    events.InjectPointerDown(Screen({150, 150}));
    events.Process();
    // From here on the button reference names a destroyed object and must not be used.
    engine::Object::DestroyImmediate(button.GetGameObject());
    events.InjectPointerMove(Screen({160, 150}));
    events.InjectPointerUp(Screen({160, 150}));
    events.Process();
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
