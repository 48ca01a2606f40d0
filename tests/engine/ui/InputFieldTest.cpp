/*
 * Drives an input field with injected taps, keys and text, then checks its text, caret, label,
 * placeholder, selection and callbacks. The fixture builds a field with two child labels and
 * records what its end-edit and value-changed callbacks deliver. Tests inject input into the event
 * system and process it before they check the outcome. Typed text reaches the field only once a
 * tap has selected it.
 */
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/detail/InputField.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::GameObject;
using engine::InputField;
using engine::UiKey;

namespace {

class InputFields : public ui_test::UiTest {
protected:
    GameObject& canvas = MakeCanvas();
    // Both stay null until MakeField runs, and a second call would point them at the newer field.
    engine::Text* label = nullptr;
    engine::Text* placeholder = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> changed;
    // Declared after the two vectors, so it is destroyed before them; the handlers write to those
    // vectors through the captured this.
    std::vector<engine::Subscription> subscriptions;

    InputField& MakeField(glm::vec2 min) {
        GameObject& box = MakeImage(canvas, "Field", min, {600, 120}).GetGameObject();
        label = &MakeElement(box, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                     .AddComponent<engine::Text>();
        placeholder = &MakeElement(box, "Placeholder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                           .AddComponent<engine::Text>();
        placeholder->SetText("Level number");
        InputField& field = box.AddComponent<InputField>();
        field.SetTextComponent(label);
        field.SetPlaceholder(placeholder);
        subscriptions.push_back(field.OnEndEdit([this](const std::string& t) { ended.push_back(t); }));
        subscriptions.push_back(field.OnValueChanged([this](const std::string& t) { changed.push_back(t); }));
        return field;
    }
};

TEST_F(InputFields, ATapSelectsTheFieldAndTypedTextGoesToTheCaret) {
    InputField& field = MakeField({100, 100});
    EXPECT_TRUE(placeholder->IsEnabled());
    events.InjectText("ignored");  // nothing is selected yet
    Tap(Screen({200, 150}));
    EXPECT_TRUE(field.IsEditing());
    EXPECT_EQ(events.Selected(), &field);

    // The caret decides where each piece lands: "lvel", Home and Right put it at 1, "e" makes
    // "level", End moves it to 5, " 12" makes "level 12", and Backspace leaves "level 1" with the
    // caret at 7.
    events.InjectText("lvel");
    events.InjectKey(UiKey::Home);
    events.InjectKey(UiKey::Right);
    events.InjectText("e");
    events.InjectKey(UiKey::End);
    events.InjectText(" 12");
    events.InjectKey(UiKey::Backspace);
    events.Process();
    EXPECT_EQ(field.GetText(), "level 1");
    EXPECT_EQ(field.CaretPosition(), 7);
    EXPECT_EQ(label->GetText(), "level 1|") << "the caret shows while editing";
    EXPECT_FALSE(placeholder->IsEnabled());
    EXPECT_EQ(changed.back(), "level 1");

    events.InjectKey(UiKey::Return);
    events.Process();
    EXPECT_FALSE(field.IsEditing());
    EXPECT_EQ(events.Selected(), nullptr);
    EXPECT_EQ(ended, std::vector<std::string>{"level 1"});
    EXPECT_EQ(label->GetText(), "level 1");
}

TEST_F(InputFields, TappingElsewhereEndsTheEditAndEscapeRestoresTheText) {
    InputField& field = MakeField({100, 100});
    field.SetText("7");
    Tap(Screen({200, 150}));
    events.InjectText("5");
    events.Process();
    // The field covers x 100 to 700 and y 100 to 220, so this tap misses it.
    Tap(Screen({900, 900}));  // empty screen
    EXPECT_EQ(ended, std::vector<std::string>{"75"});
    EXPECT_FALSE(field.IsEditing());

    Tap(Screen({200, 150}));
    events.InjectKey(UiKey::Backspace);
    events.InjectKey(UiKey::Backspace);
    events.InjectKey(UiKey::Escape);
    events.Process();
    EXPECT_EQ(field.GetText(), "75");
    EXPECT_EQ(ended.back(), "75");
}

TEST_F(InputFields, LimitsAndControlCharactersAreEnforced) {
    InputField& field = MakeField({100, 100});
    field.SetCharacterLimit(4);
    Tap(Screen({200, 150}));
    // The newline and tab are dropped without using up the limit: "ab" and "cd" fill the four
    // places, and "ef" and the later "é" find no room.
    events.InjectText("ab\ncd\tef");
    events.InjectText("é");
    events.Process();
    EXPECT_EQ(field.GetText(), "abcd");
    // Two steps left move the caret from 4 to 2, Delete takes the "c", and the freed place goes to
    // "é". The result is four code points but five bytes in UTF-8.
    events.InjectKey(UiKey::Left);
    events.InjectKey(UiKey::Left);
    events.InjectKey(UiKey::Delete);
    events.InjectText("é");
    events.Process();
    EXPECT_EQ(field.GetText(), "abéd") << "code points, not bytes";
    field.SetText("longer text");
    EXPECT_EQ(field.GetText(), "long");
}

TEST_F(InputFields, TheCaretBlinksOnUnscaledTime) {
    MakeField({100, 100});
    runner.Step();
    Tap(Screen({200, 150}));
    // Scaled time now stands still, so a blink that ran on it would stay in one phase and one of
    // the two flags would never be set.
    engine.GetTime().SetTimeScale(0);
    bool sawHidden = false;
    bool sawShown = false;
    for (int i = 0; i < 90; ++i) {
        runner.Step();
        sawHidden = sawHidden || label->GetText().empty();
        sawShown = sawShown || label->GetText() == "|";
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_TRUE(sawShown);
}

TEST_F(InputFields, DeactivatingTheFieldEndsTheEdit) {
    InputField& field = MakeField({100, 100});
    Tap(Screen({200, 150}));
    events.InjectText("3");
    events.Process();
    // No Process call follows: the edit has to end, and the selection has to clear, within
    // SetActive itself.
    field.GetGameObject().SetActive(false);
    EXPECT_EQ(ended, std::vector<std::string>{"3"});
    EXPECT_EQ(events.Selected(), nullptr);
}

}  // namespace
