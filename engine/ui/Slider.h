#pragma once
// A value between a minimum and a maximum set by pressing and dragging along the slider's rectangle.
// It keeps a fill rectangle's anchors spanning the value and a handle's anchors at the value. Values are
// clamped to the range and rounded when wholeNumbers is set; before the slider awakes they are stored as
// given, so content may set value, minimum and maximum in any order. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "detail/Selectable.h"
#include "engine/base/Subscription.h"
#include "engine/core/Event.h"

namespace engine {

class RectTransform;

/// The way a slider's value grows.
enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A draggable value.
class Slider final : public Selectable {
public:
    Slider() = default;

    float MinValue() const { return minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float value);
    /// True rounds values to whole numbers.
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool value);
    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection value);

    float Value() const { return value; }
    /// Clamps (and rounds) `v`, updates the fill and handle, raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    /// Calls `handler(value)` on every change until the subscription goes away.
    Subscription OnValueChanged(std::function<void(float)> handler) {
        return valueChanged.Subscribe(std::move(handler));
    }

    /// Rectangle stretched from the start of the range to the value (anchors driven); may be null.
    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    /// Rectangle kept at the value (anchors driven); may be null.
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void Awake() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals() const;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool ready = false;  // awoken: values are kept clamped from now on
    std::weak_ptr<RectTransform> fillRect;
    std::weak_ptr<RectTransform> handleRect;
    Event<float> valueChanged;
};

}  // namespace engine
