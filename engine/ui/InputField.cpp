/*
 * Edits one line of text held as UTF-32, so the caret and the limit count code points, while
 * callers and the label exchange UTF-8. Changes to the text go through Replace, which applies the
 * limit, clamps the caret, redraws and raises valueChanged. Typing and keys act only between
 * OnSelect and EndEdit, and only while the field is interactable. The caret mark is drawn into the
 * label alone, never into the stored text.
 */
#include "engine/ui/detail/InputField.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/Graphic.h"
#include "engine/ui/detail/Utf8Encode.h"

namespace engine {

namespace {

constexpr float CaretBlinkSeconds = 0.5f;

/// A one-line field keeps no control characters (line breaks, tabs, escapes).
std::u32string Printable(std::u32string text) {
    std::erase_if(text, [](char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
    return text;
}

}  // namespace

std::string InputField::GetText() const {
    return detail::EncodeUtf8(text);
}

void InputField::SetText(std::string_view value) {
    Replace(Printable(DecodeUtf8(value)), true);
}

void InputField::SetCharacterLimit(int value) {
    // Zero means no limit, and negative values become zero. Passing the current text through
    // Replace cuts it at once when it is too long.
    characterLimit = std::max(0, value);
    Replace(text, true);
}

void InputField::SetCaretPosition(int value) {
    caret = std::clamp(value, 0, static_cast<int>(text.size()));
    caretVisible = true;
    blinkElapsed = 0.0f;
    UpdateDisplay();
}

Text* InputField::TextComponent() const {
    auto t = textComponent.lock();
    return t && !t->IsDestroyed() ? t.get() : nullptr;
}

void InputField::SetTextComponent(Text* value) {
    textComponent = value != nullptr ? WeakFrom(*value) : std::weak_ptr<Text>();
    UpdateDisplay();
}

Graphic* InputField::Placeholder() const {
    auto g = placeholder.lock();
    return g && !g->IsDestroyed() ? g.get() : nullptr;
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = value != nullptr ? WeakFrom(*value) : std::weak_ptr<Graphic>();
    UpdateDisplay();
}

void InputField::Replace(std::u32string value, bool notify) {
    if (characterLimit > 0 && value.size() > static_cast<size_t>(characterLimit))
        value.resize(characterLimit);
    // Compared before the move below; the event is raised last, so listeners already see the new
    // text and caret.
    const bool changed = value != text;
    text = std::move(value);
    caret = std::min(caret, static_cast<int>(text.size()));
    UpdateDisplay();
    if (changed && notify) valueChanged.Raise(GetText());
}

void InputField::OnSelect() {
    // A repeated select must not overwrite textAtSelect, which Escape restores.
    if (editing) return;
    editing = true;
    textAtSelect = text;
    caret = static_cast<int>(text.size());
    caretVisible = true;
    blinkElapsed = 0.0f;
    UpdateDisplay();
}

void InputField::OnDeselect() {
    if (editing) EndEdit();
}

void InputField::EndEdit() {
    // Cleared first so the label loses its caret and an OnDeselect arriving from a listener does
    // not raise endEdit again.
    editing = false;
    UpdateDisplay();
    endEdit.Raise(GetText());
}

// While this field holds the selection, editing ends through OnDeselect; otherwise it is ended
// here directly.
void InputField::Deselect() {
    EventSystem* events = EventSystem::Find(GetGameObject().GetEngine());
    if (events != nullptr && events->Selected() == this) {
        events->SetSelected(nullptr);  // calls OnDeselect
    } else if (editing) {
        EndEdit();
    }
}

void InputField::OnTextInput(std::string_view typed) {
    if (!editing || !IsInteractable()) return;
    std::u32string inserted = Printable(DecodeUtf8(typed));
    if (characterLimit > 0) {
        // The typed text is cut here because Replace would drop the tail of the existing text
        // instead. With a limit of 5 and 3 characters held, room is 2, so typing "xyz" inserts
        // "xy".
        const size_t room =
            static_cast<size_t>(characterLimit) - std::min(text.size(), static_cast<size_t>(characterLimit));
        if (inserted.size() > room) inserted.resize(room);
    }
    if (inserted.empty()) return;
    std::u32string next = text;
    next.insert(static_cast<size_t>(caret), inserted);
    caret += static_cast<int>(inserted.size());
    caretVisible = true;
    blinkElapsed = 0.0f;
    Replace(std::move(next), true);
}

void InputField::OnKey(UiKey key) {
    if (!editing || !IsInteractable()) return;
    caretVisible = true;
    blinkElapsed = 0.0f;
    const int length = static_cast<int>(text.size());
    switch (key) {
        case UiKey::Backspace:
            if (caret > 0) {
                std::u32string next = text;
                next.erase(static_cast<size_t>(caret - 1), 1);
                // Moved before Replace, which clamps the caret: at the end of "abc" it goes from 3
                // to 2, whereas decrementing after the clamp would leave it at 1.
                --caret;
                Replace(std::move(next), true);
            }
            break;
        case UiKey::Delete:
            if (caret < length) {
                std::u32string next = text;
                next.erase(static_cast<size_t>(caret), 1);
                Replace(std::move(next), true);
            }
            break;
        case UiKey::Left:
            SetCaretPosition(caret - 1);
            break;
        case UiKey::Right:
            SetCaretPosition(caret + 1);
            break;
        case UiKey::Home:
            SetCaretPosition(0);
            break;
        case UiKey::End:
            SetCaretPosition(length);
            break;
        case UiKey::Return:
            Deselect();
            break;
        case UiKey::Escape:
            // Restored before editing ends, so endEdit carries the text held at selection; Return
            // keeps the edited text.
            Replace(textAtSelect, true);
            Deselect();
            break;
    }
}

void InputField::Awake() {
    Selectable::Awake();
    UpdateDisplay();
}

void InputField::Update() {
    Selectable::Update();
    if (!editing) return;
    blinkElapsed += GetGameObject().GetEngine().GetTime().UnscaledDeltaTime();
    if (blinkElapsed < CaretBlinkSeconds) return;
    // Drops whole intervals and keeps the remainder: 1.2 s elapsed leaves 0.2 s. The caret toggles
    // once however many intervals passed.
    blinkElapsed -=
        CaretBlinkSeconds * static_cast<float>(static_cast<int>(blinkElapsed / CaretBlinkSeconds));
    caretVisible = !caretVisible;
    UpdateDisplay();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (editing) Deselect();
}

void InputField::UpdateDisplay() const {
    if (Text* label = TextComponent()) {
        std::u32string shown = text;
        if (editing && caretVisible) shown.insert(static_cast<size_t>(caret), 1, U'|');
        label->SetText(detail::EncodeUtf8(shown));
    }
    // The hint depends on the text, not on focus, so a selected empty field still shows it.
    if (Graphic* hint = Placeholder()) hint->SetEnabled(text.empty());
}

}  // namespace engine
