/*
 * Drives toggles, toggle groups and sliders through injected pointer input and checks the values
 * and notifications that come out. The two fixtures build widgets under one canvas at fixed
 * places, so a test can compute the point to press; Screen turns that point, measured from the
 * bottom left, into the top-left pixels the event system takes. Injected events are handled when
 * Process runs, which is why the slider tests call it after their moves while Tap does so itself.
 * A group that starts with none on needs a frame to settle; its other reactions show at once.
 */
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/detail/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::GameObject;
using engine::Slider;
using engine::SliderDirection;
using engine::Toggle;
using engine::ToggleGroup;

namespace {

// Changes are recorded as (index, new value) pairs in one list shared by the toggles, so a test
// sees the order across toggles and not just the count for one.
class Toggles : public ui_test::UiTest {
protected:
    GameObject& canvas = MakeCanvas();
    std::vector<std::pair<int, bool>> changes;
    // Holds the handlers' subscriptions for the length of the test. Declared after changes, so it
    // is destroyed before the list the handlers write to.
    std::vector<engine::Subscription> subscriptions;

    // The start value is set before the group, so a toggle made with on = true joins already on
    // and the group has to settle the conflict. Its own handler is attached last and misses that
    // set-up, but toggles made earlier are already listening by then.
    Toggle& MakeToggle(int index, ToggleGroup* group = nullptr, bool on = false) {
        GameObject& box =
            MakeImage(canvas, "Toggle" + std::to_string(index), {100.0f + 200 * index, 100}, {120, 120})
                .GetGameObject();
        engine::UiImage& check = MakeImage(box, "Check", {20, 20}, {80, 80});
        Toggle& toggle = box.AddComponent<Toggle>();
        toggle.SetGraphic(&check);
        toggle.SetIsOnWithoutNotify(on);
        toggle.SetGroup(group);
        subscriptions.push_back(
            toggle.OnValueChanged([this, index](bool v) { changes.emplace_back(index, v); }));
        return toggle;
    }
    // Boxes start at x 100 + 200 * index and are 120 wide, so index 1 covers 300..420 and is
    // pressed at 350. The point also lies within the check (320..400), so while that is shown a
    // tap has to reach the toggle through its child image.
    glm::vec2 On(int index) const { return Screen({150.0f + 200 * index, 150}); }
};

TEST_F(Toggles, ClicksFlipTheValueAndShowTheGraphicOnlyWhileOn) {
    Toggle& toggle = MakeToggle(0);
    engine::Graphic* check = toggle.GetGraphic();
    EXPECT_FALSE(check->IsEnabled());
    Tap(On(0));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check->IsEnabled());
    Tap(On(0));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check->IsEnabled());
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));

    // The silent setter leaves the list at two entries, and SetIsOn then finds the value already
    // true.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(changes.size(), 2u) << "no change, no notification";
    toggle.SetInteractable(false);
    // The toggle was left on above, so a tap that got through would show as off.
    Tap(On(0));
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(Toggles, AGroupKeepsExactlyOneOn) {
    ToggleGroup& group = canvas.AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle(0, &group);
    Toggle& b = MakeToggle(1, &group);
    Toggle& c = MakeToggle(2, &group);
    runner.Step();  // the group starts with none on: it switches the first one on
    EXPECT_TRUE(a.IsOn());
    // Drops what the group's own choice recorded, so the comparison below holds just the tap.
    changes.clear();

    Tap(On(2));
    EXPECT_FALSE(a.IsOn());
    EXPECT_FALSE(b.IsOn());
    EXPECT_TRUE(c.IsOn());
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}})) << "the others first";
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&c});

    Tap(On(2));
    EXPECT_TRUE(c.IsOn()) << "the only one on cannot be switched off";
    // Setting a value from code obeys the group as a tap does: b goes on and c goes off.
    b.SetIsOn(true);
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&b});

    group.SetAllowSwitchOff(true);
    // b is the one that is on, so this tap switches it off and the group is left with none.
    Tap(On(1));
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Toggles, AToggleJoiningOnTakesOverAndLeavingFreesTheGroup) {
    ToggleGroup& group = canvas.AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle(0, &group, true);
    Toggle& b = MakeToggle(1, &group, true);
    EXPECT_FALSE(a.IsOn()) << "the later toggle that is on wins";
    EXPECT_TRUE(b.IsOn());
    // An inactive toggle leaves the group's list but keeps its own value, which is why it can come
    // back on below.
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(group.Toggles(), std::vector<Toggle*>{&a});
    // With b out of the list, a can go on without touching it; b then rejoins while both are on.
    a.SetIsOn(true);
    b.GetGameObject().SetActive(true);
    EXPECT_FALSE(a.IsOn()) << "b comes back on and takes over";
    b.SetGroup(nullptr);
    a.SetIsOn(true);
    EXPECT_TRUE(b.IsOn()) << "no longer grouped";
}

class Sliders : public ui_test::UiTest {
protected:
    GameObject& canvas = MakeCanvas();
    // The track spans x 100..500 and y 100..160 in canvas units (scale 1).
    Slider& MakeSlider() {
        GameObject& track = MakeImage(canvas, "Slider", {100, 100}, {400, 60}).GetGameObject();
        // With a zero size delta the fill covers exactly the part of the track between its
        // anchors, so the slider can show a value by moving an anchor.
        GameObject& fill = MakeElement(track, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The x anchors coincide, so the handle keeps its 40 units of width; the y anchors stretch
        // it over the track's height.
        GameObject& handle = MakeElement(track, "Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0});
        Slider& slider = track.AddComponent<Slider>();
        slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
        slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
        return slider;
    }
};

TEST_F(Sliders, DraggingSetsTheValueAlongTheRectangle) {
    Slider& slider = MakeSlider();
    slider.SetMaxValue(10);
    std::vector<float> values;
    auto sub = slider.OnValueChanged([&values](float v) { values.push_back(v); });

    events.InjectPointerDown(Screen({200, 130}));  // a quarter along
    events.Process();
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    events.InjectPointerMove(Screen({400, 900}));  // far above the track still drags along x
    events.Process();
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    // x 900 lies past the track's end at 500 and is held to the maximum. The release at the same
    // point adds no second 10 to the list.
    events.InjectPointerMove(Screen({900, 130}));
    events.InjectPointerUp(Screen({900, 130}));
    events.Process();
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    events.InjectPointerMove(Screen({100, 130}));  // no press held: no drag
    events.Process();
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));

    // The fill spans up to the value and the handle sits at it.
    engine::RectTransform& fill = *canvas.Find("Slider/Fill")->GetComponent<engine::RectTransform>();
    engine::RectTransform& handle = *canvas.Find("Slider/Handle")->GetComponent<engine::RectTransform>();
    // 4 of 10 puts the anchor at 0.4, which is 160 of the track's 400 units.
    slider.SetValue(4);
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(0.4f, 1.0f));
    EXPECT_NEAR(fill.CanvasRect().size.x, 160, 1e-3f);
    EXPECT_NEAR(handle.CanvasRect().Center().x, 100 + 160, 1e-3f);
}

TEST_F(Sliders, DirectionsWholeNumbersAndRangeChanges) {
    Slider& slider = MakeSlider();
    slider.SetMaxValue(4);
    slider.SetWholeNumbers(true);
    struct Case {
        SliderDirection direction;
        glm::vec2 canvasPoint;
        float value;
    };
    // The vertical cases press at half the track's width, so reading the wrong axis would give 2
    // and fail. y 145 is 45 of 60 up: 0.75 * 4 = 3 from the bottom and 1 from the top.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {190, 130}, 1},  // 0.225 of 4 = 0.9 rounds to 1
        {SliderDirection::RightToLeft, {190, 130}, 3},  // 0.775 of 4 = 3.1
        {SliderDirection::BottomToTop, {300, 145}, 3},  // 0.75 of the height
        {SliderDirection::TopToBottom, {300, 145}, 1},
    };
    for (const Case& c : cases) {
        slider.SetDirection(c.direction);
        events.InjectPointerDown(Screen(c.canvasPoint));
        events.InjectPointerUp(Screen(c.canvasPoint));
        events.Process();
        EXPECT_FLOAT_EQ(slider.Value(), c.value) << static_cast<int>(c.direction);
    }
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 4);
    slider.SetMaxValue(2);
    EXPECT_FLOAT_EQ(slider.Value(), 2) << "clamped into the new range";
    // NaN compares false with both limits, so clamping by comparison alone would let it through;
    // the slider falls back to 0.
    slider.SetValue(NAN);
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    slider.SetInteractable(false);
    // x 450 is 0.875 along and would round to 2 if the slider still took input.
    Tap(Screen({450, 130}));
    EXPECT_FLOAT_EQ(slider.Value(), 0);
}

}  // namespace
