/*
 * Turns the pointer flags, the interactable switch and the canvas groups into one of four states,
 * and fades the target graphic's tint and a press scale towards that state's look. Setters and
 * pointer handlers change a field and call RefreshState, which picks the targets and starts a
 * fade. Update checks the state again and advances the fade, and ApplyVisuals passes the result to
 * the graphic and the UI tree.
 */
#include "engine/ui/detail/Selectable.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/detail/Graphic.h"
#include "engine/ui/detail/UiTree.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable = value;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void Selectable::SetColours(const ColourBlock& value) {
    colours = value;
    RefreshState();
}

Graphic* Selectable::TargetGraphic() const {
    auto g = targetGraphic.lock();
    return g && !g->IsDestroyed() ? g.get() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The graphic being replaced goes back to white, or it would keep the last state's tint.
    if (Graphic* old = TargetGraphic(); old != nullptr && old != graphic) old->SetTint(glm::vec4(1.0f));
    targetGraphic = graphic != nullptr ? WeakFrom(*graphic) : std::weak_ptr<Graphic>();
    // Set for null too, so Awake does not replace an explicit choice with the object's own
    // graphic.
    targetSet = true;
    ApplyVisuals();
}

SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press dragged off the element shows Normal, and Pressed again if the pointer returns still
    // down.
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetSet) {
        if (Graphic* own = GetGameObject().GetComponent<Graphic>()) targetGraphic = WeakFrom(*own);
    }
    // Start in the right look without a fade.
    RefreshState();
    currentTint = toTint;
    currentScale = toScale;
    ApplyVisuals();
}

void Selectable::RefreshState() {
    const SelectionState state = State();
    glm::vec4 tint = colours.normal;
    switch (state) {
        case SelectionState::Normal:
            tint = colours.normal;
            break;
        case SelectionState::Highlighted:
            tint = colours.highlighted;
            break;
        case SelectionState::Pressed:
            tint = colours.pressed;
            break;
        case SelectionState::Disabled:
            tint = colours.disabled;
            break;
    }
    const float scale = state == SelectionState::Pressed ? pressScale : 1.0f;
    // Update calls this again and again, so unchanged targets must return here or the fade would
    // keep restarting. Comparing the targets too lets new colours fade in without a state change.
    if (state == shownState && tint == toTint && scale == toScale) return;
    shownState = state;
    // Starts from the current look: a scale interrupted at 0.95 goes on from 0.95 instead of
    // jumping.
    fromTint = currentTint;
    toTint = tint;
    fromScale = currentScale;
    toScale = scale;
    fadeElapsed = 0.0f;
    // The negated test also catches a NaN duration, which snaps like zero or a negative one.
    if (!(colours.fadeDuration > 0.0f)) {
        currentTint = toTint;
        currentScale = toScale;
    }
    ApplyVisuals();
}

void Selectable::Update() {
    RefreshState();  // canvas groups and the interactable switch may change at any time
    if (currentTint == toTint && currentScale == toScale) return;
    fadeElapsed += GetGameObject().GetEngine().GetTime().UnscaledDeltaTime();
    const float t = std::clamp(fadeElapsed / colours.fadeDuration, 0.0f, 1.0f);
    currentTint = glm::mix(fromTint, toTint, t);
    currentScale = fromScale + (toScale - fromScale) * t;
    ApplyVisuals();
}

// Resets the look directly, without a fade, and drops the pointer flags so that an old press or
// hover does not show after enabling again.
void Selectable::OnDisable() {
    pointerDown = false;
    pointerInside = false;
    shownState = SelectionState::Normal;
    currentTint = fromTint = toTint = colours.normal;
    currentScale = fromScale = toScale = 1.0f;
    ApplyVisuals();
}

void Selectable::ApplyVisuals() {
    if (Graphic* g = TargetGraphic()) g->SetTint(currentTint);
    // The press scale is part of every kept draw placement below this element.
    if (currentScale != drawnScale) {
        drawnScale = currentScale;
        detail::UiTree::Changed(*this);
    }
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside = false;
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown = false;
    RefreshState();
}

}  // namespace engine
