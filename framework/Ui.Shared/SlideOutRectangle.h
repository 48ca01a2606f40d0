#pragma once
// A panel that slides its body out of (and back into) its own rectangle along one direction: a settings
// drawer, a hint strip. The body moves by the rectangle's size along the direction (times
// `normalizedSlidingPart`, plus `additionalSlideValue`), centred on the midpoint between the two places, so
// authoring the body where it starts is enough. Main thread only.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"

namespace engine {
class RectTransform;
}

namespace corvela {

/// Where the body goes when it slides out.
enum class SlidingDirection : int { Upside = 0, Downside = 1, Left = 2, Right = 3 };

/// A sliding panel.
class SlideOutRectangle final : public engine::Component {
public:
    /// Content: the rectangle that moves (its scale scales the distance).
    engine::RectTransform* slidingBody = nullptr;
    SlidingDirection slidingDirection = SlidingDirection::Upside;
    /// Content: true when the body is authored in its out place.
    bool isActiveAtStartup = false;
    /// Seconds of one slide (scaled time).
    float defaultSlidingDuration = 1.0f;
    /// Seconds ToggleSlider() leaves the body out (unscaled time).
    float defaultToggleDuration = 2.5f;
    /// Fraction of the rectangle's size the body travels.
    float normalizedSlidingPart = 1.0f;
    /// Canvas units the body travels beyond that, along the direction.
    float additionalSlideValue = 0.0f;
    engine::Ease slidingEaseType = engine::Ease::OutQuint;

    /// Called just before the body starts sliding out / in (not when it is sent where it already is).
    engine::Subscription OnTogglingOn(std::function<void()> handler) {
        return onTogglingOn.Subscribe(std::move(handler));
    }
    engine::Subscription OnTogglingOff(std::function<void()> handler) {
        return onTogglingOff.Subscribe(std::move(handler));
    }

    /// True when the body is out or on its way out.
    bool IsCurrentlyOut() const { return isCurrentlyActive; }
    /// Slides out for defaultToggleDuration seconds and back in; when out, waits that long and slides in.
    void ToggleSlider() { ToggleSliderFor(defaultToggleDuration, nullptr); }
    /// As ToggleSlider for `isOnDuration` seconds (unscaled); `callback` runs once the body is back in.
    void ToggleSliderFor(float isOnDuration, std::function<void()> callback);
    /// Slides out (`isOut`) or in over `duration` seconds (defaultSlidingDuration when not given);
    /// `callback` runs when the body has arrived.
    void SetSliderState(bool isOut) { SetSliderState(isOut, defaultSlidingDuration, nullptr); }
    void SetSliderState(bool isOut, float duration) { SetSliderState(isOut, duration, nullptr); }
    void SetSliderState(bool isOut, std::function<void()> callback) {
        SetSliderState(isOut, defaultSlidingDuration, std::move(callback));
    }
    void SetSliderState(bool isOut, float duration, std::function<void()> callback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec2 Direction() const;
    void KillTweens(bool complete);

    engine::Event<> onTogglingOn;
    engine::Event<> onTogglingOff;
    bool isCurrentlyActive = false;
    glm::vec2 transitionVector{0.0f};
    glm::vec2 slidingAnchor{0.0f};
};

}  // namespace corvela
