#pragma once
// A one-line text box for debug tools. A click selects it; while selected, text injected through the
// EventSystem is inserted at the caret and the editing keys move the caret or delete. Return (or
// selecting something else) ends the edit and raises onEndEdit; Escape puts back the text the edit began
// with and ends it. The text label shows the text with a blinking caret "|" while editing; the
// placeholder graphic is enabled only while the text is empty. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "IKeyboardHandler.h"
#include "Selectable.h"
#include "engine/base/Subscription.h"
#include "engine/core/Event.h"

namespace engine {

class Graphic;
class Text;

/// An editable text field.
class InputField final : public Selectable, public IKeyboardHandler {
public:
    InputField() = default;

    /// The text, UTF-8.
    std::string GetText() const;
    /// Replaces the text (cut to the character limit, control characters dropped), raising onValueChanged
    /// when it changed.
    void SetText(std::string_view value);
    /// Most characters (code points) the text may hold; 0: no limit.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);
    /// Caret position in code points from the start.
    int CaretPosition() const { return caret; }
    void SetCaretPosition(int value);
    /// True while selected and editing.
    bool IsEditing() const { return editing; }

    /// The label showing the text; may be null.
    Text* TextComponent() const;
    void SetTextComponent(Text* text);
    /// The graphic shown while the text is empty; may be null.
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* graphic);

    /// Calls `handler(text)` on every change of the text.
    Subscription OnValueChanged(std::function<void(const std::string&)> handler) {
        return valueChanged.Subscribe(std::move(handler));
    }
    /// Calls `handler(text)` when an edit ends.
    Subscription OnEndEdit(std::function<void(const std::string&)> handler) {
        return endEdit.Subscribe(std::move(handler));
    }

    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view text) override;
    void OnKey(UiKey key) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Replace(std::u32string value, bool notify);
    void UpdateDisplay() const;
    void EndEdit();
    /// Gives up the EventSystem's selection (which ends the edit).
    void Deselect();

    std::u32string text;
    std::u32string textAtSelect;
    int characterLimit = 0;
    int caret = 0;
    bool editing = false;
    bool caretVisible = true;
    float blinkElapsed = 0.0f;
    std::weak_ptr<Text> textComponent;
    std::weak_ptr<Graphic> placeholder;
    Event<const std::string&> valueChanged;
    Event<const std::string&> endEdit;
};

}  // namespace engine
