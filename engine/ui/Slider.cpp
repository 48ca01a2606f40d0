/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer presses and drags become a 0..1 fraction along the slider's screen rectangle,
 * then a value, and pass through Set like the public setters. Set clamps, redraws and raises the
 * event; until Awake has run it only stores the number.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float v) {
    minValue = v;
    if (ready) Set(value, true);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    if (ready) Set(value, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers = v;
    if (ready) Set(value, true);
}

void Slider::SetDirection(SliderDirection v) {
    direction = v;
    if (ready) UpdateVisuals();
}

float Slider::Clamp(float v) const {
    if (std::isnan(v)) v = minValue;
    // The limits may be given in reverse order, and std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range, hence the second clamp: with a range of 0 to 2.5, the value
    // 2.5 rounds to 3 and comes back to 2.5.
    if (wholeNumbers) v = std::clamp(std::round(v), lo, hi);
    return v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    if (!ready) {
        value = v;  // kept as given until Awake knows the final range
        return;
    }
    const float clamped = Clamp(v);
    const bool changed = clamped != value;
    value = clamped;
    // Runs even for an unchanged value, because a new range moves it: 5 is at 0.5 of 0..10 but at
    // 0.25 of 0..20. It also comes before the event, so handlers find the anchors up to date.
    UpdateVisuals();
    if (changed && notify) valueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below. A reversed one works: 2.5 between minimum 10 and
    // maximum 0 gives -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    Set(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f), true);
}

RectTransform* Slider::FillRect() const {
    auto r = fillRect.lock();
    return r && !r->IsDestroyed() ? r.get() : nullptr;
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect = rect != nullptr ? WeakFrom(*rect) : std::weak_ptr<RectTransform>();
    if (ready) UpdateVisuals();
}

RectTransform* Slider::HandleRect() const {
    auto r = handleRect.lock();
    return r && !r->IsDestroyed() ? r.get() : nullptr;
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect = rect != nullptr ? WeakFrom(*rect) : std::weak_ptr<RectTransform>();
    if (ready) UpdateVisuals();
}

void Slider::Awake() {
    Selectable::Awake();
    ready = true;
    // Assigned directly instead of through Set, so the first clamp raises no event.
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::SetFromPointer(glm::vec2 screen) {
    if (!IsInteractable()) return;
    const RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) return;
    const UiRect rect = own->ScreenRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? rect.size.x : rect.size.y;
    // A rectangle without extent along the direction gives no fraction, so the value stays.
    if (!(length > 0.0f)) return;
    // Screen y grows downwards, so "bottom to top" counts up from the rectangle's lower edge.
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = (screen.x - rect.min.x) / length;
            break;
        case SliderDirection::RightToLeft:
            // Measured from the right edge: with min.x 100 and width 200, a pointer at x 150 gives
            // (300 - 150) / 200 = 0.75.
            t = (rect.min.x + rect.size.x - screen.x) / length;
            break;
        case SliderDirection::BottomToTop:
            t = (rect.min.y + rect.size.y - screen.y) / length;
            break;
        case SliderDirection::TopToBottom:
            t = (screen.y - rect.min.y) / length;
            break;
    }
    // A drag may run past either end; the fraction is clamped to 0..1 there.
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() const {
    const float t = NormalizedValue();
    // The fill starts as the whole parent rectangle and each direction moves one edge. RightToLeft
    // at 0.25 fills x from 0.75 to 1.
    glm::vec2 fillMin{0.0f};
    glm::vec2 fillMax{1.0f};
    glm::vec2 handle{0.0f};
    switch (direction) {
        case SliderDirection::LeftToRight:
            fillMax.x = t;
            handle = {t, 0.0f};
            break;
        case SliderDirection::RightToLeft:
            fillMin.x = 1.0f - t;
            handle = {1.0f - t, 0.0f};
            break;
        case SliderDirection::BottomToTop:
            fillMax.y = t;
            handle = {0.0f, t};
            break;
        case SliderDirection::TopToBottom:
            fillMin.y = 1.0f - t;
            handle = {0.0f, 1.0f - t};
            break;
    }
    if (RectTransform* fill = FillRect()) fill->SetAnchors(fillMin, fillMax);
    if (RectTransform* knob = HandleRect()) {
        const bool horizontal =
            direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
        // The handle spans the slider across the direction and sits at the value along it.
        if (horizontal) {
            // Equal x anchors give no width of their own, so the handle's width is its sizeDelta.
            knob->SetAnchors({handle.x, 0.0f}, {handle.x, 1.0f});
        } else {
            knob->SetAnchors({0.0f, handle.y}, {1.0f, handle.y});
        }
    }
}

}  // namespace engine
